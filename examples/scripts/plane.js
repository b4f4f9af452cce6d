// Rotating plane: an upright plane turns about the cube's vertical axis,
// 22.5° a frame.
var frames = 16;
function led(x, y, z, t) {
    var angle = t * PI / 8;
    // How far the LED is from the plane through the centre.
    var distance = (x - 1.5) * cos(angle) - (z - 1.5) * sin(angle);
    return abs(distance) < 0.6;
}
