/*
 * Runs the beats command and lists a project's song for info. RunBeatsCommand asks the audio
 * analysis for beats or onsets only, without the waveform, and prints each time in seconds.
 * AudioInfoLines probes the song's file and turns its length, sample rate, channels, offset and
 * marks into lines.
 */
#include "cli/MusicCommands.h"

#include "audio/AudioAnalysis.h"
#include "cli/CommandOutput.h"

#include <QCoreApplication>
#include <QDir>

namespace dover {

using namespace command;

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::CommandLine)
};

// Seconds with 3 decimals and a point, whatever the language: lines a script
// reads.
QString Seconds(SongTime time) {
    // Times are taken as milliseconds and divided by 1000: 1500 gives "1.500", since
    // QString::number ignores the locale.
    return QString::number(static_cast<double>(time) / 1000.0, 'f', 3);
}

} // namespace

int RunBeatsCommand(const QString& input, bool onsets) {
    const AudioAnalysis read =
        AnalyseAudio(input, {.beats = !onsets, .onsets = onsets, .waveform = false});
    // Nothing read and a problem: the command fails before printing anything. A problem after some
    // samples falls through, so the partial list is still printed.
    if (read.samples == 0 && !read.problem.isEmpty()) {
        return FailAt(input, read.problem);
    }
    QString lines;
    for (SongTime time : onsets ? read.onsets : read.beats) {
        lines += Seconds(time) + u'\n';
    }
    Print(stdout, lines);
    if (!read.problem.isEmpty()) {
        // Cut short: what was found before the fault is printed, and it fails.
        return FailAt(input, read.problem);
    }
    return Done;
}

QString BeatsCommandHelp() {
    return Texts::tr("Доли песни (WAV, FLAC, OGG, MP3), найденные aubio: по одной на строку, "
                     "в секундах с тремя знаками после точки. С --onsets — начала звуков.");
}

QStringList AudioInfoLines(const AudioTrack& track) {
    // A project without a song gives no lines at all.
    if (track.path.isEmpty()) {
        return {};
    }
    QStringList lines;
    const AudioProbe probe = ProbeAudio(track.path);
    lines << Texts::tr("Музыка: %1").arg(QDir::toNativeSeparators(track.path));
    // A song that cannot be probed still gets its path, offset and marks; only the length line
    // turns into the reason.
    lines << (probe.problem.isEmpty()
                  ? Texts::tr("Длина музыки: %1 (%2 Гц, каналов: %3)")
                        .arg(SongTimeText(probe.length))
                        .arg(probe.sampleRate)
                        .arg(probe.channels)
                  : Texts::tr("Длина музыки неизвестна: %1").arg(probe.problem));
    lines << Texts::tr("Сдвиг картинки: %1 мс").arg(track.offset);
    QStringList marks;
    for (SongTime mark : track.marks) {
        marks << Seconds(mark);
    }
    lines << (marks.isEmpty() ? Texts::tr("Доли: нет")
                              : Texts::tr("Доли (%1): %2").arg(marks.size()).arg(marks.join(u' ')));
    return lines;
}

} // namespace dover
