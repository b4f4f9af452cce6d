#pragma once

// Songs for the tests of music: click tracks written with libsndfile (the
// test links PkgConfig::SNDFILE), whose beats the analyser finds.
#include "tests/support/SoundFile.h"

#include <QString>

#include <cmath>
#include <numbers>
#include <vector>

namespace dover::test {

// A click track: a short decaying tone every 60/`bpm` s after `leadIn` s of
// silence, as a 16-bit WAV at 22,050 Hz.
inline bool WriteClicks(const QString& path, double bpm, double leadIn, double seconds) {
    constexpr int Rate = 22050;
    std::vector<float> signal(static_cast<std::size_t>((leadIn + seconds) * Rate));
    for (double at = leadIn; at < leadIn + seconds; at += 60.0 / bpm) {
        const auto start = static_cast<std::size_t>(at * Rate);
        for (std::size_t i = 0; i < Rate / 50 && start + i < signal.size(); ++i) {
            const double t = static_cast<double>(i) / Rate;
            signal[start + i] +=
                0.8f *
                static_cast<float>(std::exp(-t * 300) * std::sin(2 * std::numbers::pi * 1500 * t));
        }
    }
    return WriteSoundFile(path, signal, Rate);
}

} // namespace dover::test
