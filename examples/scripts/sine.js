// 3D sine: a surface whose height is a sine of the distance from the
// vertical axis, rippling outwards.
var frames = 16;
function led(x, y, z, t) {
    var r = sqrt((x - 1.5) * (x - 1.5) + (z - 1.5) * (z - 1.5));
    var height = 1.5 + 1.5 * sin(r * 1.6 - t * PI / 4);
    return y == Math.round(height);
}
