// Wave: a sheet of light rolls along the cube, its height a sine of x and time.
var frames = 16;
function led(x, y, z, t) {
    var height = floor(1.5 + 1.5 * sin((x + t) * PI / 4)); // 0 to 3
    return y == height;
}
