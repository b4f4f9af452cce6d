// Snake: five LEDs long, it crawls through all 64 LEDs and back to the start.
var frames = 64;
// The i-th LED of a path through the whole cube, each step to a neighbour:
// rows go back and forth, and every other layer runs backwards.
function place(i) {
    i = i % 64;
    var y = floor(i / 16), k = i % 16;
    if (y % 2) k = 15 - k;
    var z = floor(k / 4), x = k % 4;
    if (z % 2) x = 3 - x;
    return [x, y, z];
}
function led(x, y, z, t) {
    for (var i = 0; i < 5; i++) {
        var p = place(t + 64 - i);
        if (p[0] == x && p[1] == y && p[2] == z) return true;
    }
    return false;
}
