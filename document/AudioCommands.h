#pragma once

// The undo commands of the song an animation is timed to: its beat marks
// added, moved and deleted, its offset changed, and the frames fitted to the
// marks (their durations, one undo step) or inserted on them. Each keeps what
// it changes and goes through the document's functions, which tell the views.

#include "document/Animation.h"
#include "model/BeatTiming.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <vector>

namespace dover {

// The song's track goes from `before` to `after` (its marks, its offset or
// the song itself). CurrentFrame stays where it is.
class SetAudioCommand : public QUndoCommand {
public:
    SetAudioCommand(Animation& animation, AudioTrack before, AudioTrack after, const QString& text);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    AudioTrack Before;
    AudioTrack After;
};

// `count` frames from `first` on get `durations` (one each, their own); undo
// gives each its duration back. CurrentFrame goes to the first.
class PutDurationsCommand : public QUndoCommand {
public:
    PutDurationsCommand(Animation& animation, std::size_t first,
                        std::vector<FrameDuration> durations, const QString& text);

    void redo() override;
    void undo() override;

private:
    Animation& Doc;
    std::size_t First;
    std::vector<FrameDuration> After;
    std::vector<FrameDuration> Before; // empty: they all followed the frame time
};

// Each pushes its command on the animation's undo stack and tells whether the
// animation changed: false when there was nothing to do (a mark already
// there, an index out of range, no mark to fit to).

// A mark at `time` (ms, 0 or later), kept in order.
bool AddAudioMark(Animation& animation, SongTime time, const QString& text);
// Mark `index` moved to `time`: it takes its place in order.
bool MoveAudioMark(Animation& animation, std::size_t index, SongTime time, const QString& text);
bool DeleteAudioMark(Animation& animation, std::size_t index, const QString& text);
// The pictures run `offset` ms behind the sound (held within ±MaxAudioOffset).
bool SetAudioOffset(Animation& animation, std::int32_t offset, const QString& text);
// The durations of `count` frames from `first` on fitted to `marks` (the
// song's beats or its onsets, in song time), every `step`-th: the frames'
// boundaries fall on them (FitDurationsToBeats), counted from where frame
// `first` starts on the song's clock (the durations before it, and the
// offset). Frames past the last mark keep theirs.
bool FitFramesToMarks(Animation& animation, std::size_t first, std::size_t count,
                      std::span<const SongTime> marks, BeatStep step, const QString& text);
// One empty frame for each `step`-th mark of `marks` in [from, to) of song
// time, inserted before frame `at`, each lasting until the next
// (DurationsOnBeats).
bool InsertFramesOnMarks(Animation& animation, std::size_t at, std::span<const SongTime> marks,
                         SongTime from, SongTime to, BeatStep step, const QString& text);
// Where frame `index` starts on the song's clock: the effective durations of
// the frames before it, plus the offset.
SongTime SongTimeOfFrame(const Animation& animation, std::size_t index);

} // namespace dover
