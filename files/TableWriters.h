#pragma once

// The writers and own-file checks of the export profiles (the entries of the
// registry in ExportProfiles.cpp). Each writer formats the whole output into a
// PieceWriter and returns false once the device failed.

#include "files/ExportProfiles.h"

namespace dover {

bool WriteCTable(PieceWriter& out, const TableInput& input);
bool WriteAsmTable(PieceWriter& out, const TableInput& input);
bool WriteArduinoHeader(PieceWriter& out, const TableInput& input);
bool WriteLayerWords(PieceWriter& out, const TableInput& input);
bool WriteAvrAssembler(PieceWriter& out, const TableInput& input);
bool WriteRawFrames(PieceWriter& out, const TableInput& input);

bool IsOwnCTable(QByteArrayView head);
bool IsOwnAsmTable(QByteArrayView head);
bool IsOwnArduinoHeader(QByteArrayView head);
bool IsOwnLayerWords(QByteArrayView head);
bool IsOwnAvrAssembler(QByteArrayView head);

// The first line of the outputs that describe themselves (h, words, db), after
// the comment lead: "Written by dover444, profile ID, options: ...".
QByteArray SignatureLine(QByteArrayView profileId, ExportOptions options);
// The options a self-describing output names in its signature line, found in
// the first lines of `text`; nothing when it names none or is not of `profileId`.
std::optional<ExportOptions> SignedOptions(QByteArrayView text, QByteArrayView profileId);

} // namespace dover
