#pragma once

#include "model/BeatTiming.h"
#include "model/FrameTiming.h"
#include "preview/EngineTable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace dover {

class Dialogs;

// The title the engine's display window gets; the preview finds the window by it.
inline constexpr char PreviewTitle[] = " 4V4I4 Preview 3D";
// How long the hint on how to leave stays over the display's top left corner.
inline constexpr std::chrono::seconds ExitHintTime{4};
// The longest pause after a frame that the preview keeps to.
inline constexpr std::chrono::milliseconds LongestPreviewDelay{60000};
// Playing to a song, the longest pause between two passes: the clock is read,
// the mouse and the keys asked at least this often, however long a frame is.
inline constexpr std::chrono::milliseconds LongestSongPass{100};

// An animation timed to a song: the song's clock, not pauses of the preview's
// own, decides which frame each pass shows.
struct PreviewSong {
    // Ready to play (the song's, or a silent one): the preview seeks it to
    // where frame 0 begins and starts it just before its first pass, and
    // pauses it after its last.
    PlaybackClock& clock;
    // Where the frames lie on the clock: one entry a whole frame of the buffer.
    const FrameSchedule& schedule;
    // How far the pictures run behind the sound, in ms (negative: ahead of it).
    SongTime offset = 0;
    // The song's beat marks (the offset moves the pictures, not the marks),
    // the metronome and B. A pass clicks once for the marks passed since the
    // pass before (since the song started, or went back to frame 0, for the
    // first); the marks B's `tap` returns are the ones read from then on.
    BeatHooks beats = {};
};

// The engine's scan code of the B key, which taps a beat mark.
inline constexpr std::int32_t TapKey = 48;

// Plays the whole animation on the 3D model of the cube until the user ends it
// with the right mouse button or Escape, which a one-line hint in the top left
// corner says for the first ExitHintTime. `buffer` holds whole frames of 8 bytes;
// the preview starts at frame 0 and loops over them. `delay` is the pause after
// each shown frame, in milliseconds (see PreviewDelay), but after a frame whose
// entry in `durations` (one a frame, or none) is a duration of its own, the
// pause is that duration (held the same way). Every engine call goes through
// `engine`; when any of its entries is missing, nothing is called, the user is
// told which ones, and the preview does not start. `frameShown`, when given,
// learns the index of every frame as it is shown. Returns 0.
int RunPreview(const EngineTable& engine, Dialogs& dialogs, std::span<const std::uint8_t> buffer,
               std::int32_t delay, const std::function<void(std::size_t frame)>& frameShown = {},
               std::span<const FrameDuration> durations = {});

// The same preview of an animation timed to `song`: each pass shows the frame
// the schedule puts at the clock's time (with the offset), clicks for the
// marks passed and asks for B (see PreviewSong), and pauses until the next
// frame begins or, with the metronome, the next mark comes (at most
// LongestSongPass), to the microsecond of the clock; `frameShown` learns each
// frame as it comes on. Past the last frame the clock is sought back to frame
// 0, so the song loops with the frames and the marks from there click again.
// Set-up, keys, mouse and end are as above; when the preview does not start,
// the clock is left as it was.
int RunPreview(const EngineTable& engine, Dialogs& dialogs, std::span<const std::uint8_t> buffer,
               const PreviewSong& song,
               const std::function<void(std::size_t frame)>& frameShown = {});

// The pause after each frame for a requested delay: below 0 counts as 0, above
// LongestPreviewDelay as that.
std::chrono::milliseconds PreviewDelay(std::int32_t delay);

// The byte offset of the frame after the one at `offset`, back to 0 past the last
// whole frame of a buffer of `bufferSize` bytes.
std::size_t NextFrameOffset(std::size_t offset, std::size_t bufferSize);

} // namespace dover
