// Sparkle: LEDs flash at random places, about five a frame. random() is
// seeded: the same --seed gives the same sparkle everywhere.
var frames = 32;
function led(x, y, z, t) {
    return random() < 0.08;
}
function duration(t) { return 60; }
