#pragma once

#include "dialogs/Dialogs.h"
#include "model/Generators.h"

#include <QDialog>
#include <QTimer>

#include <cstddef>
#include <vector>

class QDialogButtonBox;
class QLabel;

namespace dover {

class CubeView;

// The dialog of one effect generator, made from its parameters' descriptions:
// a spin box for a number, a list for a choice, a line for a text, each with
// its range. Beside them a small cube plays the frames the values make, from
// the first again whenever a value changes, with their count below it. Below
// the fields stand the letters of a text that the font lacks, which the
// frames show as spaces. OK stays disabled while a text is shorter than it
// may be.
class EffectDialog : public QDialog {
    Q_OBJECT

public:
    // `values` fill the fields (fitted to the ranges first); the small cube
    // shows a frame every `framePeriod` ms, kept between 20 ms and 1 s so
    // that the motion can be followed.
    EffectDialog(const GeneratorEntry& generator, const ParameterValues& values, int framePeriod,
                 QWidget* parent = nullptr);

    // The values as the fields hold them, in the order of the parameters.
    ParameterValues Values() const;
    // The frames those values make, as the small cube plays them.
    const std::vector<Frame>& PreviewFrames() const { return Frames; }
    // The index of the frame the small cube shows.
    std::size_t PreviewIndex() const { return Shown; }

    // The field of parameter `parameter`, and the pieces tests look at.
    QWidget* Field(std::size_t parameter) const { return Fields.at(parameter); }
    CubeView& Preview() const { return *Cube; }
    QLabel& FrameCount() const { return *Count; }
    // Names what the values ask for that the effect cannot show (the
    // letters the font lacks); hidden when there is nothing.
    QLabel& Unshown() const { return *Missing; }
    QDialogButtonBox& Buttons() const { return *Box; }
    QTimer& PlayTimer() { return Player; }

private:
    // The values changed: the frames made anew and played from the first.
    void Remake();
    // The next frame, after the last the first.
    void Step();

    const GeneratorEntry& Generator;
    std::vector<QWidget*> Fields;
    CubeView* Cube;
    QLabel* Count;
    QLabel* Missing;
    QDialogButtonBox* Box;
    QTimer Player;
    std::vector<Frame> Frames;
    std::size_t Shown = 0;
};

// The program's dialogs: Qt's (QtDialogs) and the effect dialog, which shows
// the live 3D view and so lives above it.
class ProgramDialogs : public QtDialogs {
public:
    std::optional<ParameterValues> EffectValues(QWidget* parent, const GeneratorEntry& generator,
                                                const ParameterValues& values,
                                                int framePeriod) override;
};

} // namespace dover
