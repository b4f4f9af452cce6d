#pragma once

// The firmware outputs, as one registry of data. Each profile is an entry:
// its id (the command line's name), its Russian name, the file extension, the
// layout options it offers and the ones it starts with, its writer, and its
// reader when its files can be imported back. The first two are the tables
// every save writes beside the .444 file; the others are written on request.
//
//   c      AVR C: a PROGMEM byte array, a running count on every line
//   asm    PIC assembler: a start label, one `dt` line a frame, an end label
//   h      Arduino header: uint8_t NAME[][8], the frame count, NAME_ms[]
//   words  C header: four uint16_t layer words a frame (LED (r, c) = bit 4r + c)
//   db     AVR assembler for avr-as: `.db` lines in the program memory section
//   bin    raw frames, optionally followed by the durations (uint16 LE)

#include "files/FileProblems.h"
#include "files/FrameLayout.h"
#include "model/FrameTiming.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

namespace dover {

class PieceWriter;

// What every writer is given.
struct TableInput {
    std::span<const std::uint8_t> frames;     // whole frames, as the animation holds them
    std::span<const FrameDuration> durations; // ms, one a frame (read only with Durations)
    QByteArrayView name;                      // the array / label name, a C identifier
    ExportOptions options;                    // only the ones the profile offers
};

// An animation read back from an export.
struct ImportedAnimation {
    std::vector<std::uint8_t> frames;     // whole frames, at least one
    std::vector<FrameDuration> durations; // one a frame, or empty when the file has none
};

// One table of a file that holds several, for the user to pick from.
struct ImportCandidate {
    QString name;
    int line = 0;    // where it is declared, from 1
    QString summary; // "12 кадров", or why it cannot be read
};

// A reader's answer: the animation, or the Failure saying why there is none.
struct TableRead {
    Expected<ImportedAnimation> animation = ImportedAnimation{};
    // The file holds several tables and none was named: the ones to pick from
    // (the failure says so too).
    std::vector<ImportCandidate> candidates;
};

// Formats the whole output into `out`; false once the device failed.
using TableWriter = bool (*)(PieceWriter& out, const TableInput& input);
// Reads a whole file of the profile back, undoing the layout `options`;
// `table` names the table to read when the file holds several (empty: the
// only one).
using TableReader = TableRead (*)(QByteArrayView content, ExportOptions options, QStringView table);
// Whether a file beginning with `head` (ExportedTableHeadSize bytes or all
// of a shorter file) was written by the profile.
using OwnFileCheck = bool (*)(QByteArrayView head);

// How one frame's line of a profile's text looks, so that paste takes the
// line back: the word before the values (nullptr: none), whether the values
// stand in braces ("{0x7E, …},"), how many values a frame has and how many
// bits a value (8: the frame's bytes; 16: a layer's two bytes, low first).
// No values: the profile writes no frame lines.
struct FrameLineForm {
    const char* keyword = nullptr;
    bool braces = false;
    std::uint8_t values = 0;
    std::uint8_t bits = 8;
};

struct ExportProfile {
    const char* id;
    const char* displayName; // Russian; shown through
                             // QCoreApplication::translate("dover::ExportProfile", ...)
    const char* extension;   // without the dot
    ExportOptions offers;
    ExportOptions defaults;
    bool binary; // bytes, not text: the preview shows a hex dump
    TableWriter write;
    TableReader read;   // nullptr: cannot be imported
    OwnFileCheck isOwn; // nullptr: its files cannot be told from others
    FrameLineForm line; // a frame's line, as paste reads it
};

// How many leading bytes an OwnFileCheck needs to see.
inline constexpr qsizetype ExportedTableHeadSize = 512;

// Every profile, the two tables of every save first ("c", then "asm").
std::span<const ExportProfile> ExportProfiles();
// The profile with that id, or nullptr.
const ExportProfile* FindExportProfile(QAnyStringView id);
const ExportProfile& CTableProfile();
const ExportProfile& AsmTableProfile();

// The profile's display name in the interface's language.
QString ProfileDisplayName(const ExportProfile& profile);

// Writes the profile's output for `input` to an open device, the options cut
// down to the ones the profile offers; false when the device takes fewer bytes.
bool WriteExport(const ExportProfile& profile, QIODevice& device, const TableInput& input);
// The whole output in memory.
QByteArray ExportBytes(const ExportProfile& profile, const TableInput& input);
// The first `lines` lines of the output, for a preview, formatted without
// writing the rest; a binary output is shown as a hex dump of its first
// 16 * lines bytes.
QString ExportPreview(const ExportProfile& profile, const TableInput& input, int lines);
// Replaces the file at `path` with the output (ReplaceFile: a failure leaves
// the previous file as it was). The Failure (Unwritable) carries the system's
// reason.
Expected<void> SaveExportFile(const ExportProfile& profile, const QString& path,
                              const TableInput& input);
// Whether the file at `path` may be replaced without asking: nothing is
// there, or it is a file that one of the profiles wrote.
bool IsReplaceableExport(const QString& path);

} // namespace dover
