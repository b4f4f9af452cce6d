// Falling sand: grains drop in at random at the top, fall one layer a frame,
// and pile up where something lies below them.
var frames = 40;
function led(x, y, z, t) {
    if (previous(x, y, z)) {
        // A grain stays on the floor or on another grain; else it falls on.
        return y == 0 || previous(x, y - 1, z);
    }
    if (y == 3) return random() < 0.1; // a new grain drops in
    return previous(x, y + 1, z);      // the grain above falls here
}
