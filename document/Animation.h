#pragma once

// One animation being edited: the document every view of the editor shows
// and every undo command changes.

#include "device/HardwareProfile.h"
#include "document/FrameTime.h"
#include "files/FrameLayout.h"
#include "files/ProjectAudio.h"
#include "files/ProjectScripts.h"
#include "model/Frame.h"
#include "model/FrameSelection.h"
#include "model/FrameStore.h"
#include "model/FrameTiming.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dover {

// The two formats an animation is saved in: the .444 file (frames only) and
// the project file (.d444: frames, durations, frame time, name, export choice).
enum class SaveFormat { Frames, Project };

// What a project file keeps beside the frames and their durations.
struct ProjectSettings {
    QString Name;
    QString ProfileId; // the export profile chosen last; empty: none yet
    ExportOptions ProfileOptions;

    bool operator==(const ProjectSettings&) const = default;
};

// The animation document: the frames and their durations (the FrameStore),
// the frame being edited, the undo history, the frame time, the file it
// belongs to and the project's settings. It holds no widget and knows none;
// any number of documents can live in one process.
//
// Every change goes through its functions, which tell of it by the signals
// below: views subscribe to them and never need to be called by whoever made
// the change. A change the user can undo is an undo command
// (document/EditCommands.h) pushed with PushEdit; the commands use these same
// functions. The undo stack's clean state is what "unsaved" means.
//
// The state later work gives an animation belongs here too, each with its
// own signal: the cube's hardware profile (its wiring, Hardware()), the
// selection of frames, the audio track and the scripts of the effects in code.
class Animation : public QObject {
    Q_OBJECT

public:
    explicit Animation(QObject* parent = nullptr);

    // The frames to read. Changes go through the functions below, so that
    // every view learns of them.
    const FrameStore& Frames() const { return Store; }
    // The store itself, for code that changes it straight and then tells of
    // the change with Changed(); prefer the functions below.
    FrameStore& MutableFrames() { return Store; }
    QUndoStack& History() { return Undo; }
    const QUndoStack& History() const { return Undo; }

    // The frame operations of the store, telling framesChanged (and
    // currentFrameChanged where CurrentFrame moves). Each returns what the
    // store's operation returns.
    void SetFrame(std::size_t index, const Frame& frame);
    bool InsertFrames(std::size_t at, std::span<const std::uint8_t> frames,
                      std::span<const FrameDuration> durations = {});
    bool RemoveFrames(std::size_t first, std::size_t count);
    bool MoveFrames(std::size_t first, std::size_t count, std::size_t to);
    bool SetDurations(std::size_t first, std::size_t count, FrameDuration duration);
    bool PutDurations(std::size_t first, std::size_t count,
                      std::span<const FrameDuration> durations);
    std::optional<std::size_t> TransformFrames(FrameBits (*apply)(FrameBits),
                                               std::vector<FormerFrame>* former = nullptr);
    std::optional<std::size_t> TransformFrames(std::span<const FrameRange> ranges,
                                               FrameBits (*apply)(FrameBits),
                                               std::vector<FormerFrame>* former = nullptr);
    void RestoreFrames(std::span<const FormerFrame> former);
    // A whole new animation: the undo history starts anew.
    bool ReplaceFrames(FrameBuffer&& bytes, DurationBuffer&& durations = {});
    bool ReplaceFrames(std::span<const std::uint8_t> bytes,
                       std::span<const FrameDuration> durations = {});
    // One empty frame, as at start.
    void Clear();

    std::size_t CurrentFrame() const { return Store.CurrentIndex(); }
    // Moves CurrentFrame (held inside the animation) and selects that frame
    // alone, as a click or a navigation key does.
    void SetCurrentFrame(std::size_t index);

    // The frames the user has selected, which the frame operations act on.
    // Its current frame is CurrentFrame. It follows every insertion (which
    // selects the inserted frames), removal and move of frames.
    const FrameSelection& Selection() const;
    // Makes `selection` the selection, and its current frame CurrentFrame; one
    // made for another number of frames is ignored.
    void Select(const FrameSelection& selection);
    // `count` frames from `first` on alone selected, the anchor on the first
    // and the last one current, as a Shift range from the first to the last.
    void SelectFrames(std::size_t first, std::size_t count);

    // The frame time, in milliseconds, as a project file keeps it (0 to
    // MaxFrameTime): frames without a duration of their own are shown for
    // its period.
    std::uint32_t FrameTime() const { return Time; }
    void SetFrameTime(std::uint32_t frameTime);
    // The playback period: the frame time plus 5 ms.
    int Period() const { return PeriodOfFrameTime(Time); }
    // The period as a duration, held where a table cannot say more: what
    // frames that follow the frame time last in tables and pictures.
    FrameDuration PeriodAsDuration() const { return ClampedDuration(Period()); }
    // Whether the file keeps the frame time: a change of it is then an edit,
    // undoable and unsaved until saved; otherwise it is a setting of the
    // session.
    bool KeepsFrameTime() const { return Format == SaveFormat::Project; }

    // The file the animation was opened from or last saved to (empty: none),
    // and the format it has.
    const QString& FilePath() const { return Path; }
    SaveFormat FileFormat() const { return Format; }
    void SetFile(const QString& path, SaveFormat format);

    // What a project save keeps beside the frames.
    const ProjectSettings& Settings() const { return Project; }
    void SetSettings(const ProjectSettings& settings);

    // The song the animation is timed to (an empty path: none), its offset and
    // beat marks. Changes the user makes are undo commands
    // (document/AudioCommands.h).
    const AudioTrack& Audio() const { return Track; }
    void SetAudio(const AudioTrack& track);
    // The cube the animation is made for: how it is wired to its Arduino
    // (device/HardwareProfile.h). The default profile until one is chosen; the
    // firmware written into the cube is made for it.
    const HardwareProfile& Hardware() const { return Wiring; }
    void SetHardware(const HardwareProfile& profile);
    // The effect scripts kept with the animation (a project saves them; a
    // .444 cannot, and they last for the session). Changed by the user
    // through SetScriptsCommand.
    const std::vector<ProjectScript>& Scripts() const { return ScriptList; }
    void SetScripts(std::vector<ProjectScript> scripts);

    // Whether the animation is as it was saved, opened or started.
    bool IsClean() const { return Undo.isClean(); }
    void MarkClean() { Undo.setClean(); }
    // Nothing of the animation counts as saved (restored or imported work).
    void MarkUnsaved() { Undo.resetClean(); }

    // Tells that `count` frames from `first` on changed in a way made straight
    // on the store.
    void Changed(std::size_t first, std::size_t count);

signals:
    // Frames `first` to `first + count - 1` changed (their bytes, durations or
    // places; frames past the end were removed).
    void framesChanged(std::size_t first, std::size_t count);
    void currentFrameChanged(std::size_t index);
    // The selection may have changed (every insertion, removal, move and
    // move of CurrentFrame tells it; Select only when it changed).
    void selectionChanged();
    void frameTimeChanged(std::uint32_t frameTime);
    // The file or its format changed.
    void fileChanged();
    void settingsChanged();
    void hardwareChanged();
    void scriptsChanged();
    void cleanChanged(bool clean);
    // The song, its offset or its marks changed.
    void audioChanged();

private:
    void TellCurrent(std::size_t before);
    // The selection, brought in line with the store by Selection() when code
    // changed the store straight.
    mutable FrameSelection Selected;

    FrameStore Store;
    QUndoStack Undo;
    std::uint32_t Time = DefaultFrameTime;
    QString Path;
    SaveFormat Format = SaveFormat::Frames;
    ProjectSettings Project;
    AudioTrack Track;
    HardwareProfile Wiring;
    std::vector<ProjectScript> ScriptList;
};

} // namespace dover
