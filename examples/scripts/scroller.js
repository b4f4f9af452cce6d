// Text scroller: "HI!" slides from right to left over the front face.
// Each number is one column of the text: bit y lit at height y.
var columns = [15, 4, 15, 0, 9, 15, 9, 0, 13];
var frames = columns.length + 4;
function led(x, y, z, t) {
    if (z != 3) return false;   // the front face only
    var c = columns[t + x - 4]; // the column of text now at x
    return c !== undefined && ((c >> y) & 1) == 1;
}
function duration(t) { return 150; }
