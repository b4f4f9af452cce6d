#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace dover {

// How much sooner than asked the kernel timer expires (µs): the processor
// time a wake-up may spend waiting on the clock.
inline constexpr std::int64_t PreciseWakeLead = 1500;

// A wake-up of the event loop at a moment of the steady clock
// (SilentClock::SteadyMicroseconds), to the microsecond. Qt's timers count
// whole milliseconds and round each wait up to the next one, from whenever
// the loop next waits: a timer set for a frame's start fires up to 1 ms after
// it. This one is a kernel timer (timerfd on Linux), watched by the event
// loop. A sleeping thread gets the processor back some time after its timer
// expires: about 0.1 ms on a quiet machine, now and then a few ms when other
// work holds both cores. So the kernel timer is set PreciseWakeLead early, and
// the thread, woken and holding the processor, waits out the rest of the time
// on the clock; only a wake-up more than PreciseWakeLead late comes late.
// `woken` is never called before the moment asked for. Where there is no such
// timer, Available() is false and At() does nothing: the caller's own timer
// stays the only wake-up.
class PreciseWake {
public:
    explicit PreciseWake(std::function<void()> woken);
    ~PreciseWake();
    PreciseWake(const PreciseWake&) = delete;
    PreciseWake& operator=(const PreciseWake&) = delete;

    bool Available() const { return Fd >= 0; }
    // Calls `woken` from the event loop at `steadyMicros` (at once when that
    // has passed), not before; replaces the wake-up set before.
    void At(std::int64_t steadyMicros);
    void Cancel();

private:
    void Fire();

    std::function<void()> Woken;
    int Fd = -1;
    std::int64_t Target = 0; // the moment asked for, in µs of the steady clock
    std::unique_ptr<QSocketNotifier> Notifier;
};

} // namespace dover
