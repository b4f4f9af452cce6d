// The time view's repaint over an animation of a million frames (50 to 249 ms
// each, about 41 hours) and a 5-minute song at 44.1 kHz (its waveform summary
// built from generated samples, no file), with a beat mark every 500 ms, at
// 1600 pixels wide (a full-HD window): the whole animation, the whole song,
// 1 px/ms and 10 px/ms at the start, the middle and the end of the song, the
// finest zoom, a scroll that jumps about and a played frame that does,
// against the baseline of a widget of the same size whose paint only fills
// its background (goal: under 8 ms). Run offscreen or under Xvfb; `--short`
// runs fewer repaints, for CI.
//
// Prints `name: value (ratio vs baseline)`.
#include "audio/AudioAnalysis.h"
#include "bench/FrameViewBench.h"
#include "editor/TimeView.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

using namespace dover;
using namespace dover::bench;

namespace {

constexpr int SampleRate = 44'100;
constexpr SongTime SongLength = 5 * 60 * 1000;

// Five minutes of a tone under a beat: a decaying click every 500 ms over a
// quieter sine, summarised a block at a time as a decoder would hand it on.
std::shared_ptr<AudioAnalysis> MadeUpSong() {
    auto song = std::make_shared<AudioAnalysis>();
    song->sampleRate = SampleRate;
    song->channels = 1;
    song->samples = SongLength * SampleRate / 1000;
    song->waveform.Reserve(song->samples);
    std::vector<float> block(4096);
    std::int64_t done = 0;
    while (done < song->samples) {
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), song->samples - done));
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + static_cast<std::int64_t>(i)) / SampleRate;
            const double sinceBeat = std::fmod(t, 0.5);
            const double click =
                std::exp(-sinceBeat * 30) * std::sin(2 * std::numbers::pi * 90 * t);
            const double tone = 0.2 * std::sin(2 * std::numbers::pi * 440 * t);
            block[i] = static_cast<float>(0.7 * click + tone);
        }
        song->waveform.Append(block.data(), count);
        done += static_cast<std::int64_t>(count);
    }
    song->waveform.Finish();
    for (SongTime beat = 0; beat < SongLength; beat += 500) {
        song->beats.push_back(beat);
    }
    return song;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    ReadShortMode(argc, argv);
    const int calls = RoundsOf(300, 20);

    MadeUpFrames frames;
    FrameSelection selection(Million);
    selection.Click(10);
    selection.ExtendTo(20);
    const std::shared_ptr<AudioAnalysis> music = MadeUpSong();
    TimeView view(frames, selection);
    view.SetSong(music);
    view.SetMarks(music->beats);
    view.resize(ViewWidth, view.sizeHint().height());
    ShowExposed(view);
    view.hide();
    const double baseline = EmptyPaintBaseline(view.viewport()->size(), calls);

    // The view at `scale` px/ms with song time `time` at its middle.
    const auto at = [&](double scale, double time) {
        view.SetPixelsPerMs(scale);
        view.SetViewStart(time - ViewWidth / 2.0 / scale);
    };
    const double song = static_cast<double>(SongLength);
    const RepaintCase cases[] = {
        {"whole_animation", [&](int) { view.SetPixelsPerMs(0); }},
        {"whole_song",
         [&](int) {
             view.SetPixelsPerMs(ViewWidth / song);
             view.SetViewStart(0);
         }},
        {"1px_per_ms_start", [&](int) { at(1, 0); }},
        {"1px_per_ms_middle", [&](int) { at(1, song / 2); }},
        {"1px_per_ms_song_end", [&](int) { at(1, song); }},
        {"10px_per_ms_start", [&](int) { at(10, 0); }},
        {"10px_per_ms_middle", [&](int) { at(10, song / 2); }},
        {"10px_per_ms_song_end", [&](int) { at(10, song); }},
        {"finest_middle", [&](int) { at(TimeView::MaxPixelsPerMs, song / 2); }},
        // Each repaint somewhere else in the song, as a drag of the scroll bar.
        {"1px_per_ms_scrolling",
         [&](int call) { at(1, static_cast<double>(call * 7919 % SongLength)); }},
        // A played frame far from the last, which the view scrolls to.
        {"1px_per_ms_following_playback",
         [&](int call) {
             view.SetPixelsPerMs(1);
             view.SetPlayedFrame(static_cast<std::size_t>(call) * 104'729 % Million);
         }},
    };
    for (const auto& [name, change] : cases) {
        const double ms = RepaintMs(view, *view.viewport(), calls, change);
        std::printf("time_view_repaint_1M_5min_%s: %.3f ms (%.2f vs baseline)\n", name, ms,
                    ms / baseline);
    }
    view.hide();
    return 0;
}
