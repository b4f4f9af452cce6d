#pragma once

// The builder of a cube answering the calibration: each step's answer from
// what the cube shows lit (a frame in the numbering of the cube as it stands:
// LED 16·layer + 4·row + column), as a person looking at it would; and a
// model of the wires that says what lights.

#include "device/Calibration.h"
#include "model/LedAddressing.h"

#include <QString>

#include <bitset>
#include <map>
#include <set>

namespace dover::test {

inline bool LevelOn(ActiveLevel level, bool lit) {
    return (level == ActiveLevel::High) == lit;
}

// What a cube wired as `cube` shows (in its own numbering) while a receiver
// written with `receiver` shows `sent`: each of the receiver's four layer
// turns drives its pins, and an LED lights in a turn where both its layer and
// its column wire are at their lighting level. Columns in `dead` never light.
inline Frame Seen(const HardwareProfile& receiver, const HardwareProfile& cube, const Frame& sent,
                  const std::set<int>& dead = {}) {
    Frame seen{};
    for (int turn = 0; turn < LayerCount; ++turn) {
        std::map<int, bool> layerHigh;
        std::map<int, bool> columnHigh;
        for (int i = 0; i < LayerCount; ++i) {
            layerHigh[receiver.layers[std::size_t(i)]] = LevelOn(receiver.layerActive, i == turn);
        }
        for (int j = 0; j < 16; ++j) {
            columnHigh[receiver.columns[std::size_t(j)]] =
                LevelOn(receiver.columnActive, LedLit(sent, 16 * turn + j));
        }
        for (int x = 0; x < LayerCount; ++x) {
            for (int y = 0; y < 16; ++y) {
                const bool layerOn =
                    layerHigh[cube.layers[std::size_t(x)]] == LevelOn(cube.layerActive, true);
                const bool columnOn =
                    columnHigh[cube.columns[std::size_t(y)]] == LevelOn(cube.columnActive, true);
                if (layerOn && columnOn && !dead.contains(y)) {
                    seen = WithLed(seen, 16 * x + y, true);
                }
            }
        }
    }
    return seen;
}

// The layers with at least one LED lit, bit per layer.
inline int LitLayers(const Frame& seen) {
    int layers = 0;
    for (int led = 0; led < LedCount; ++led) {
        if (LedLit(seen, led)) {
            layers |= 1 << (led / 16);
        }
    }
    return layers;
}

// Answers the step from what is seen; the refusal's text, if any.
inline QString AnswerFromSight(Calibration& calibration, const Frame& seen) {
    const int layers = LitLayers(seen);
    const int count = static_cast<int>(std::bitset<4>(static_cast<unsigned>(layers)).count());
    switch (calibration.Step()) {
    case CalibrationStep::Levels: {
        // Columns on the wrong level light nothing; a dead LED or column
        // does not make a builder say no.
        int lit = 0;
        for (int led = 0; led < LedCount; ++led) {
            lit += LedLit(seen, led) ? 1 : 0;
        }
        return calibration.AnswerYes(lit > LedCount / 2);
    }
    case CalibrationStep::LayerLevels:
        return calibration.AnswerYes(count == 1);
    case CalibrationStep::Layer: {
        // One layer lit, or (layers on the other level) all but one.
        const int wanted = calibration.LayersInverted() ? (~layers & 0xF) : layers;
        for (int layer = 0; layer < LayerCount; ++layer) {
            if (wanted == 1 << layer) {
                return calibration.AnswerLayer(layer);
            }
        }
        return QStringLiteral("no single layer to name: lit %1")
            .arg(layers, 4, 2, QLatin1Char('0'));
    }
    case CalibrationStep::Column:
        for (int led = 0; led < LedCount; ++led) {
            if (LedLit(seen, led)) {
                return calibration.AnswerColumn(led);
            }
        }
        return calibration.AnswerColumn(std::nullopt);
    case CalibrationStep::Done:
        break;
    }
    return QStringLiteral("asked after the end");
}

} // namespace dover::test
