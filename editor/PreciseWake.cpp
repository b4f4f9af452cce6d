#include "editor/PreciseWake.h"

#include "model/BeatTiming.h"

#include <QSocketNotifier>

#include <algorithm>
#include <utility>

#if defined(__linux__)
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace dover {

PreciseWake::PreciseWake(std::function<void()> woken) : Woken(std::move(woken)) {
#if defined(__linux__)
    // std::chrono::steady_clock is CLOCK_MONOTONIC here.
    Fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (Fd >= 0) {
        Notifier = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated, Notifier.get(),
                         [this] { Fire(); });
    }
#endif
}

PreciseWake::~PreciseWake() {
    Notifier.reset();
#if defined(__linux__)
    if (Fd >= 0) {
        ::close(Fd);
    }
#endif
}

void PreciseWake::At(std::int64_t steadyMicros) {
#if defined(__linux__)
    if (Fd < 0) {
        return;
    }
    Target = steadyMicros;
    // A zero time disarms the timer: the earliest moment there is instead.
    const std::int64_t at = std::max<std::int64_t>(steadyMicros - PreciseWakeLead, 1);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000);
    when.it_value.tv_nsec = static_cast<long>(at % 1'000'000 * 1000);
    timerfd_settime(Fd, TFD_TIMER_ABSTIME, &when, nullptr);
#else
    (void)steadyMicros;
#endif
}

void PreciseWake::Cancel() {
#if defined(__linux__)
    if (Fd >= 0) {
        const itimerspec off{};
        timerfd_settime(Fd, 0, &off, nullptr);
    }
#endif
}

void PreciseWake::Fire() {
#if defined(__linux__)
    std::uint64_t expirations = 0;
    if (::read(Fd, &expirations, sizeof expirations) != sizeof expirations) {
        return; // disarmed or set again since it became readable
    }
    // Woken up to PreciseWakeLead early (or late): the rest on the clock.
    while (SilentClock::SteadyMicroseconds() < Target) {
    }
#endif
    if (Woken) {
        Woken();
    }
}

} // namespace dover
