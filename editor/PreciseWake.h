#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace dover {

// A wake-up of the event loop at a moment of the steady clock
// (SilentClock::SteadyMicroseconds), to the microsecond. Qt's timers count
// whole milliseconds and round each wait up to the next one, from whenever
// the loop next waits: a timer set for a frame's start fires up to 1 ms after
// it. This one is a kernel timer at an absolute time (timerfd on Linux),
// watched by the event loop. Where there is none, Available() is false and
// At() does nothing: the caller's own timer stays the only wake-up.
class PreciseWake {
public:
    explicit PreciseWake(std::function<void()> woken);
    ~PreciseWake();
    PreciseWake(const PreciseWake&) = delete;
    PreciseWake& operator=(const PreciseWake&) = delete;

    bool Available() const { return Fd >= 0; }
    // Calls `woken` from the event loop at `steadyMicros` (at once when that
    // has passed); replaces the wake-up set before.
    void At(std::int64_t steadyMicros);
    void Cancel();

private:
    void Fire();

    std::function<void()> Woken;
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Notifier;
};

} // namespace dover
