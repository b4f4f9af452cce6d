#pragma once

// An effect written in JavaScript, run to frames by Qt's engine (QJSEngine)
// on a thread of its own. The script defines led(x, y, z, t) or frame(t),
// may define duration(t) and `var frames`, and sees only its own
// computation and a few helpers (random, noise, previous, sin, cos, abs,
// floor, sqrt, PI): the engine is made with none of Qt's extensions, so there
// is no file, network, timer or module to reach. A watchdog stops a run that
// lasts longer than ScriptTimeLimit or whose memory grows past
// ScriptMemoryLimit.

#include "model/Frame.h"
#include "model/FrameTiming.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace dover {

inline constexpr std::chrono::milliseconds ScriptTimeLimit{2000};
// Growth of the program's memory while a script runs.
inline constexpr std::int64_t ScriptMemoryLimit = std::int64_t{256} * 1024 * 1024;

struct ScriptSettings {
    std::optional<int> frames; // wins over the script's `var frames`
    std::uint32_t seed = 0;    // of random() and Math.random
};

enum class ScriptStop { None, Error, TimeLimit, MemoryLimit, Cancelled };

struct ScriptError {
    ScriptStop stop = ScriptStop::None;
    int line = 0;   // 1-based; 0 when no line is to blame
    int column = 0; // 1-based; 0 with no line
    QString message;
    // "строка 3, столбец 5: message", or the message alone without a line.
    QString Text() const;
};

struct ScriptOutput {
    FrameBuffer frames;       // 8 bytes a frame
    DurationBuffer durations; // one a frame when the script defines duration(); else empty
    ScriptError error;        // stop None: the frames are whole
    bool Ok() const { return error.stop == ScriptStop::None; }
};

// Runs `code` to its frames and returns them; the calling thread waits, and
// watches the time and the memory.
ScriptOutput RunEffectScript(const QString& code, const ScriptSettings& settings,
                             const std::atomic<bool>* cancel = nullptr);

// The same run in the background: Finished() is emitted in the thread that
// started it, which goes on with its events meanwhile. A new Start() or the
// object's end cancels a run under way.
class ScriptRun : public QObject {
    Q_OBJECT
public:
    explicit ScriptRun(QObject* parent = nullptr);
    ~ScriptRun() override;

    void Start(const QString& code, const ScriptSettings& settings);
    bool Running() const { return Busy; }
    const ScriptOutput& Result() const { return Output; }

signals:
    void Finished();

private:
    void Stop();

    std::unique_ptr<std::thread> Worker;
    std::shared_ptr<std::atomic<bool>> Cancel;
    ScriptOutput Output;
    bool Busy = false;
    unsigned Generation = 0;
};

} // namespace dover
