#pragma once

// Finding how a cube is really wired, by asking its builder what lights up.
// The cube runs the receiver written with a starting profile; the calibration
// lights one output of that profile after the other and, from the answers,
// works out the profile under which the cube matches the editor's numbering:
// the active levels, which layer each layer pin drives, and which column each
// column output drives. Pure rules: the frames to send and the profile found,
// no port and no window.
//
// The steps, in order:
//   Levels       everything on; "not all lit" means the columns light on the
//                other level (with every column driven the wrong way nothing
//                lights, whichever level the layers take);
//   LayerLevels  one layer's output on; three layers lit instead of one means
//                the layers switch on the other level;
//   Layer 0-3    layer output i of the start profile on (all its columns):
//                the letter of the layer that lit (or, with the layer levels
//                found inverted, of the one layer that stayed dark);
//   Column 0-15  column output j on, every layer on: the position 4·row +
//                column that lit, or nothing;
//   Done.
// Every answer can be taken back. The receiver keeps the start profile all
// along: the frames make up for the levels found so far where a frame can
// (inverted columns are a complemented frame).

#include "device/HardwareProfile.h"
#include "model/Frame.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dover {

enum class CalibrationStep : std::uint8_t { Levels, LayerLevels, Layer, Column, Done };

// What the cube shows of `wanted` (a frame in the editor's numbering, on a
// cube wired as `cube` says) when a receiver written with `receiver` is sent
// the returned frame. Both profiles use the same outputs (one is a
// permutation of the other). Column levels that differ are made up for; layer
// levels cannot be (three layers switch on at once), so the frame is only
// remapped.
Frame FrameForReceiver(const HardwareProfile& receiver, const HardwareProfile& cube,
                       const Frame& wanted);

// The name of column output `j` of a profile: its pin ("D7"), or its chain
// output ("выход 5").
QString ColumnOutputName(const HardwareProfile& profile, int j);

class Calibration {
public:
    // Layers and columns each count four and sixteen steps.
    static constexpr int StepCount = 2 + 4 + 16;

    explicit Calibration(const HardwareProfile& start);

    const HardwareProfile& Start() const { return From; }
    CalibrationStep Step() const;
    // The step's number, 0 to StepCount (Done).
    int StepIndex() const { return static_cast<int>(Answers.size()); }
    // The layer (0-3) or column (0-15) output of the start profile the step
    // lights; -1 for the other steps.
    int Output() const;
    // Whether, as answered so far, the layers switch on the other level: a
    // layer step then asks for the layer that stayed dark.
    bool LayersInverted() const;
    bool ColumnsInverted() const;

    // The frame the receiver (written with the start profile) is to show for
    // this step; nothing once done.
    Frame StepFrame() const;

    // The answers. Each returns an empty text when taken and the step moves
    // on; otherwise why not (the step stays). An answer of the wrong kind for
    // the step is refused.
    QString AnswerYes(bool yes);                  // Levels, LayerLevels
    QString AnswerLayer(int layer);               // Layer: 0 = A, the top
    QString AnswerColumn(std::optional<int> led); // Column: 0-15 (or any LED 0-63), or nothing
    bool CanGoBack() const { return !Answers.empty(); }
    void Back();

    // The profile the answers so far make: the start profile's outputs put
    // where they lit. Outputs not answered yet keep the places the start
    // profile gives them when those are free; otherwise, and for outputs that
    // lit nothing, the places nobody took, in order.
    HardwareProfile Result() const;
    // Whether an answer so far named layer `x` (0-3) or column position `y`
    // (0-15) of the result.
    bool LayerFound(int x) const;
    bool ColumnFound(int y) const;
    // The positions of the result's columns that no answered output lit
    // (given the outputs that lit nothing), once every column is answered.
    std::vector<int> UnfoundColumns() const;

private:
    HardwareProfile From;
    std::vector<int> Answers; // per step: 1/0 for yes/no, the layer, the position or -1
};

// A profile whose D0/D1 (the serial line) carry columns, layers or the
// chain: no receiver, hence no live link and no calibration, runs with it.
struct SerialLineAdvice {
    bool blocked = false;
    QString text;                         // what is wrong and what to do; empty when not blocked
    std::optional<HardwareProfile> moved; // the same wiring with those moved to free pins
};
SerialLineAdvice AdviseSerialLine(const HardwareProfile& profile);

} // namespace dover
