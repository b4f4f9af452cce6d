// Growing sphere: a shell grows from the centre of the cube to its corners,
// then starts again.
var frames = 8;
function led(x, y, z, t) {
    var radius = 0.9 + 0.7 * (t % 4);
    var dx = x - 1.5, dy = y - 1.5, dz = z - 1.5;
    var distance = sqrt(dx * dx + dy * dy + dz * dz);
    return abs(distance - radius) < 0.5; // a shell one LED thick
}
