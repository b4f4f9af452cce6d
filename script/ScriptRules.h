#pragma once

// The rules that turn what an effect script returns into frames, durations
// and settings, apart from the engine that runs it: plain values in, a frame
// or a sentence for the user out.

#include "model/Frame.h"
#include "model/FrameTiming.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace dover {

inline constexpr int DefaultScriptFrames = 16;
inline constexpr int MaxScriptFrames = 10000;

// One value a script returned, reduced to what the rules look at.
struct ReturnedValue {
    enum class Kind { Undefined, Null, Boolean, Number, String, Array, Object, Function };
    Kind kind = Kind::Undefined;
    double number = 0;                // Number, and Boolean as 0 or 1
    bool truthy = false;              // JavaScript's truthiness
    std::vector<ReturnedValue> items; // Array: its elements (one level deep)
};

// The JavaScript name of a value's kind, as a message shows it.
QString KindName(const ReturnedValue& value);

struct FrameConversion {
    Frame frame{};
    QString problem; // empty: `frame` holds the result
};

// What frame(t) returned: 8 numbers 0 to 255, byte b of the frame as in a
// .444 file; or 64 values, LED n lit where value n is truthy.
FrameConversion FrameFromReturn(const ReturnedValue& value, int t);

struct DurationConversion {
    FrameDuration duration = FollowsFrameTime;
    QString problem;
};

// What duration(t) returned: a number of milliseconds, 1 to 65535 (rounded
// to the nearest whole one).
DurationConversion DurationFromReturn(const ReturnedValue& value, int t);

struct FramesSetting {
    int frames = DefaultScriptFrames;
    QString problem;
};

// How many frames a run makes: the caller's choice, else the script's
// `var frames`, else 16; each must be a whole number 1 to MaxScriptFrames.
FramesSetting FramesToMake(std::optional<int> requested, const ReturnedValue& scriptValue);

// LED n of led(x, y, z, t): x the column from the left, y the height from
// the bottom layer, z the depth from the back row.
constexpr int ScriptLed(int x, int y, int z) {
    return 16 * (3 - y) + 4 * z + x;
}

} // namespace dover
