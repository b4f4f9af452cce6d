/*
 * Runs a step-by-step calibration that works out from answers how a cube is really wired, starting
 * from a given profile; it also remaps frames between two wirings. A Calibration walks through
 * fixed steps: a yes/no on the all-on frame, a yes/no on layer A's frame, then which layer each of
 * the four layer outputs lights, then which column each of the sixteen column outputs lights.
 * StepFrame gives the frame for the current step. The Answer methods append one answer each after
 * refusing ones for the wrong step or repeated ones, and Back removes the last. Result rebuilds
 * the profile from the answers so far, while FrameForReceiver and AdviseSerialLine work on
 * profiles alone.
 */
#include "device/Calibration.h"

#include "model/LedAddressing.h"

#include <QCoreApplication>

#include <algorithm>

namespace dover {

namespace {

// tr() here uses the translation context dover::Calibration.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Calibration)
};

// Answer indices: 0 is the column-level answer, 1 the layer-level answer, 2 to 5 the four layer
// outputs, and 6 onward the sixteen column outputs.
constexpr int LevelsStep = 0;
constexpr int LayerLevelsStep = 1;
constexpr int FirstLayerStep = 2;
constexpr int FirstColumnStep = FirstLayerStep + 4;
// Stored as the answer for a column output that lit no LED.
constexpr int Nothing = -1;

// Turns a non-negative int into a subscript for std::array and std::vector.
std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Flips every byte, so every LED bit is inverted; an empty frame becomes one with all bits set.
Frame Complement(Frame frame) {
    for (std::uint8_t& byte : frame) {
        byte = static_cast<std::uint8_t>(~byte);
    }
    return frame;
}

// LED numbers are 16 * layer + column, so layer 1's frame sets LEDs 16 to 31.
Frame LayerFrame(int layer) {
    Frame frame{};
    for (int k = 0; k < 16; ++k) {
        frame = WithLed(frame, 16 * layer + k, true);
    }
    return frame;
}

// Sets LED 16 * layer + column in every layer, so column 5 gives the same position in each layer.
Frame ColumnFrame(int column) {
    Frame frame{};
    for (int layer = 0; layer < LayerCount; ++layer) {
        frame = WithLed(frame, 16 * layer + column, true);
    }
    return frame;
}

ActiveLevel Other(ActiveLevel level) {
    return level == ActiveLevel::High ? ActiveLevel::Low : ActiveLevel::High;
}

// Layer 0 is named "A", layer 1 "B", and so on.
QString LayerName(int layer) {
    return QString(QChar(u'A' + layer));
}

// Places outputs in positions: `named[output]` is the position an answer gave
// it (or -1: not answered, or lit nothing). Unanswered outputs keep their own
// position when it is free; the rest take the free ones in order. Returns the
// output of each position.
template <std::size_t N>
std::array<int, N> Placed(const std::array<int, N>& named, const std::array<bool, N>& answered) {
    // Example with four outputs: named {2, -1, 0, -1}, answered {yes, yes, yes, no}. The first
    // pass sets output[2] = 0 and output[0] = 2. Output 3, unanswered, keeps position 3. Output 1,
    // answered but lighting nothing, takes the first free position, 1. The result is {2, 1, 0, 3}.
    std::array<int, N> output;
    output.fill(-1);
    for (std::size_t o = 0; o < N; ++o) {
        if (named[o] >= 0) {
            output[At(named[o])] = static_cast<int>(o);
        }
    }
    for (std::size_t o = 0; o < N; ++o) {
        if (named[o] < 0 && !answered[o] && output[o] < 0) {
            output[o] = static_cast<int>(o);
        }
    }
    // The free slots match the still unplaced outputs in number as long as no two outputs were
    // named the same position; AnswerLayer and AnswerColumn keep that by refusing repeats.
    std::size_t free = 0;
    for (std::size_t o = 0; o < N; ++o) {
        const bool placed =
            std::find(output.begin(), output.end(), static_cast<int>(o)) != output.end();
        if (placed) {
            continue;
        }
        while (output[free] >= 0) {
            ++free;
        }
        output[free] = static_cast<int>(o);
    }
    return output;
}

} // namespace

// Each lit LED of `wanted`, given in the cube's layout, moves to the receiver's layer and column
// that use the same pin or output as the cube's. If the cube's layer A pin is the receiver's
// second layer pin, LED 3 becomes LED 16 + 3 = 19 when the columns match. LEDs whose pin the
// receiver does not list are dropped, and when the two column levels differ the whole frame is
// inverted.
Frame FrameForReceiver(const HardwareProfile& receiver, const HardwareProfile& cube,
                       const Frame& wanted) {
    Frame sent{};
    for (int led = 0; led < LedCount; ++led) {
        if (!LedLit(wanted, led)) {
            continue;
        }
        const auto layer =
            std::find(receiver.layers.begin(), receiver.layers.end(), cube.layers[At(led / 16)]);
        const auto column =
            std::find(receiver.columns.begin(), receiver.columns.end(), cube.columns[At(led % 16)]);
        if (layer != receiver.layers.end() && column != receiver.columns.end()) {
            sent = WithLed(sent,
                           16 * static_cast<int>(layer - receiver.layers.begin()) +
                               static_cast<int>(column - receiver.columns.begin()),
                           true);
        }
    }
    return receiver.columnActive == cube.columnActive ? sent : Complement(sent);
}

// Names column output j: an output number of the chain when the profile has one, otherwise the
// Arduino pin's name.
QString ColumnOutputName(const HardwareProfile& profile, int j) {
    const int entry = profile.columns[At(j)];
    return profile.shift ? Texts::tr("выход %1").arg(entry) : PinName(entry);
}

Calibration::Calibration(const HardwareProfile& start) : From(start) {}

// Maps the step index onto the fixed order: 0 is Levels, 1 LayerLevels, 2 to 5 Layer, then Column
// until StepCount, and Done from there on.
CalibrationStep Calibration::Step() const {
    const int step = StepIndex();
    if (step == LevelsStep) {
        return CalibrationStep::Levels;
    }
    if (step == LayerLevelsStep) {
        return CalibrationStep::LayerLevels;
    }
    if (step < FirstColumnStep) {
        return CalibrationStep::Layer;
    }
    return step < StepCount ? CalibrationStep::Column : CalibrationStep::Done;
}

// The output the current step tests, counted from 0 within its group: step 7 is column output 1,
// and other steps give -1.
int Calibration::Output() const {
    switch (Step()) {
    case CalibrationStep::Layer:
        return StepIndex() - FirstLayerStep;
    case CalibrationStep::Column:
        return StepIndex() - FirstColumnStep;
    default:
        return -1;
    }
}

// A "no" to the all-on frame means the column level is the other one. Before any answer this is
// false.
bool Calibration::ColumnsInverted() const {
    return Answers.size() > LevelsStep && Answers[LevelsStep] == 0;
}

bool Calibration::LayersInverted() const {
    return Answers.size() > LayerLevelsStep && Answers[LayerLevelsStep] == 0;
}

// Once the first answer says the column level is flipped, every later frame is sent inverted. The
// Levels frame returns before that check, and Done gives an empty frame.
Frame Calibration::StepFrame() const {
    Frame frame{};
    switch (Step()) {
    case CalibrationStep::Levels:
        return Complement(frame); // everything on, as the start profile has it
    case CalibrationStep::LayerLevels:
        frame = LayerFrame(0);
        break;
    case CalibrationStep::Layer:
        frame = LayerFrame(Output());
        break;
    case CalibrationStep::Column:
        frame = ColumnFrame(Output());
        break;
    case CalibrationStep::Done:
        return frame;
    }
    return ColumnsInverted() ? Complement(frame) : frame;
}

QString Calibration::AnswerYes(bool yes) {
    if (Step() != CalibrationStep::Levels && Step() != CalibrationStep::LayerLevels) {
        return Texts::tr("Сейчас нужен другой ответ.");
    }
    Answers.push_back(yes ? 1 : 0);
    return {};
}

// Refuses a layer already given for an earlier layer output, naming that output's pin from the
// start profile. A valid answer becomes that step's entry.
QString Calibration::AnswerLayer(int layer) {
    if (Step() != CalibrationStep::Layer || layer < 0 || layer >= LayerCount) {
        return Texts::tr("Сейчас нужен другой ответ.");
    }
    for (int i = 0; i < Output(); ++i) {
        if (Answers[At(FirstLayerStep + i)] == layer) {
            return Texts::tr("Слой %1 уже назван: его включает вывод %2.")
                .arg(LayerName(layer), PinName(From.layers[At(i)]));
        }
    }
    Answers.push_back(layer);
    return {};
}

// Any LED of the lit column may be given, since only its position within a layer counts: LED 37
// names position 37 % 16 = 5, which is row 1, column 1. No LED (nullopt) is stored as Nothing and
// never matches a real position in the repeat check.
QString Calibration::AnswerColumn(std::optional<int> led) {
    if (Step() != CalibrationStep::Column || (led && (*led < 0 || *led >= LedCount))) {
        return Texts::tr("Сейчас нужен другой ответ.");
    }
    if (!led) {
        Answers.push_back(Nothing);
        return {};
    }
    const int position = *led % 16;
    for (int j = 0; j < Output(); ++j) {
        if (Answers[At(FirstColumnStep + j)] == position) {
            return Texts::tr("Столбец %1 (ряд %2, столбец %3) уже назван: его зажигает %4.")
                .arg(position)
                .arg(position / 4)
                .arg(position % 4)
                .arg(ColumnOutputName(From, j));
        }
    }
    Answers.push_back(position);
    return {};
}

// Undoes the last answer, whatever step it was; with no answers it does nothing.
void Calibration::Back() {
    if (!Answers.empty()) {
        Answers.pop_back();
    }
}

// Starts from the start profile and flips each level a "no" answer asked for. It then places
// outputs with Placed, so result.layers[x] becomes the start profile's pin for the output that lit
// layer x. Only answered steps count, so a calibration stopped midway still gives a full profile,
// with unanswered outputs keeping their own places where free.
HardwareProfile Calibration::Result() const {
    HardwareProfile result = From;
    if (ColumnsInverted()) {
        result.columnActive = Other(From.columnActive);
    }
    if (LayersInverted()) {
        result.layerActive = Other(From.layerActive);
    }
    const int given = StepIndex();
    std::array<int, 4> layerNamed;
    std::array<bool, 4> layerAnswered{};
    for (int i = 0; i < 4; ++i) {
        const int step = FirstLayerStep + i;
        layerAnswered[At(i)] = step < given;
        layerNamed[At(i)] = step < given ? Answers[At(step)] : -1;
    }
    const std::array<int, 4> layerOutput = Placed(layerNamed, layerAnswered);
    for (std::size_t x = 0; x < 4; ++x) {
        result.layers[x] = From.layers[At(layerOutput[x])];
    }
    std::array<int, 16> columnNamed;
    std::array<bool, 16> columnAnswered{};
    for (int j = 0; j < 16; ++j) {
        const int step = FirstColumnStep + j;
        columnAnswered[At(j)] = step < given;
        columnNamed[At(j)] = step < given ? Answers[At(step)] : -1;
    }
    const std::array<int, 16> columnOutput = Placed(columnNamed, columnAnswered);
    for (std::size_t y = 0; y < 16; ++y) {
        result.columns[y] = From.columns[At(columnOutput[y])];
    }
    return result;
}

// The search range is cut to the answers present, so before any layer answer it searches nothing.
bool Calibration::LayerFound(int x) const {
    const auto from =
        Answers.begin() + std::min<std::ptrdiff_t>(FirstLayerStep, std::ssize(Answers));
    const auto to =
        Answers.begin() + std::min<std::ptrdiff_t>(FirstColumnStep, std::ssize(Answers));
    return std::find(from, to, x) != to;
}

bool Calibration::ColumnFound(int y) const {
    const auto from =
        Answers.begin() + std::min<std::ptrdiff_t>(FirstColumnStep, std::ssize(Answers));
    return std::find(from, Answers.end(), y) != Answers.end();
}

// Empty until every step is done. It then lists the positions no column output was answered with,
// such as those left over when some outputs lit nothing.
std::vector<int> Calibration::UnfoundColumns() const {
    std::vector<int> unfound;
    if (Step() != CalibrationStep::Done) {
        return unfound;
    }
    for (int y = 0; y < 16; ++y) {
        if (std::find(Answers.begin() + FirstColumnStep, Answers.end(), y) == Answers.end()) {
            unfound.push_back(y);
        }
    }
    return unfound;
}

// Marks every pin the profile uses and collects those wired to D0 or D1, with a pointer into the
// copy `moved` so each can be reassigned. With a chain, only its three pins are checked, since its
// columns are register outputs, not pins.
SerialLineAdvice AdviseSerialLine(const HardwareProfile& profile) {
    SerialLineAdvice advice;
    std::array<bool, ArduinoPinCount> used{};
    // Each wire on D0 or D1: its name for the text, and where to change it.
    std::vector<std::pair<QString, ArduinoPin*>> onSerial;
    HardwareProfile moved = profile;
    auto use = [&](ArduinoPin& pin, const QString& what) {
        if (pin < ArduinoPinCount) {
            used[pin] = true;
        }
        // Pins 0 and 1 are D0 and D1, the serial line's.
        if (pin <= 1) {
            onSerial.emplace_back(what.arg(PinName(pin)), &pin);
        }
    };
    for (int layer = 0; layer < 4; ++layer) {
        use(moved.layers[At(layer)], Texts::tr("слой %1 на %2").arg(LayerName(layer)));
    }
    if (moved.shift) {
        use(moved.shift->data, Texts::tr("данные цепочки на %1"));
        use(moved.shift->clock, Texts::tr("тактирование цепочки на %1"));
        use(moved.shift->latch, Texts::tr("защёлка цепочки на %1"));
    } else {
        for (int k = 0; k < 16; ++k) {
            use(moved.columns[At(k)], Texts::tr("столбец %1 на %2").arg(k));
        }
    }
    if (onSerial.empty()) {
        return advice;
    }
    advice.blocked = true;
    QStringList wires;
    QStringList freePins;
    // Each wire on D0 or D1, in the order found, gets the lowest unused pin from D2 up. Layer A on
    // D0, with D2 and D3 in use, moves to D4.
    ArduinoPin next = 2;
    for (auto& [what, pin] : onSerial) {
        wires << what;
        while (next < ArduinoPinCount && used[next]) {
            ++next;
        }
        if (next < ArduinoPinCount) {
            *pin = next;
            freePins << PinName(next);
            used[next] = true;
        }
    }
    const QString why =
        Texts::tr("D0 и D1 — последовательный порт Arduino, а к ним подключены: %1. "
                  "С таким подключением не работают приёмник, живая связь с редактором "
                  "и настройка куба; проигрыватель (анимация, записанная в куб) работает.")
            .arg(wires.join(QStringLiteral(", ")));
    // A moved profile is given only when every wire found a free pin. Otherwise `moved` is not set
    // here, and the text suggests a 74HC595 chain.
    if (freePins.size() == wires.size()) {
        advice.moved = moved;
        advice.text = why + QLatin1Char(' ') +
                      Texts::tr("Перенесите эти провода на свободные выводы %1 (в том же порядке).")
                          .arg(freePins.join(QStringLiteral(", ")));
    } else {
        advice.text = why + QLatin1Char(' ') +
                      Texts::tr("Свободных выводов для них не хватает: подключите столбцы "
                                "через цепочку 74HC595.");
    }
    return advice;
}

} // namespace dover
