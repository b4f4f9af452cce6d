// Rain: new drops appear at random in the top layer, and every drop falls one
// layer a frame. --seed gives another shower.
var frames = 24;
function led(x, y, z, t) {
    if (y == 3) return random() < 0.15; // a new drop
    return previous(x, y + 1, z);       // the drop above falls here
}
function duration(t) { return 80; }
