#pragma once

// The readers of the export profiles (the entries of the registry in
// ExportProfiles.cpp): each reads a whole file back into frames and, where the
// file holds them, durations, undoing the layout options it is given.

#include "files/ExportProfiles.h"

namespace dover {

// C arrays of bytes, 8 a frame (the c and h profiles and any C source); a
// NAME_ms array beside the chosen NAME gives the durations.
TableRead ReadByteArrays(QByteArrayView content, ExportOptions options, QStringView table);
// C arrays of 16-bit layer words, 4 a frame (the words profile).
TableRead ReadWordArrays(QByteArrayView content, ExportOptions options, QStringView table);
// `dt` lines of PIC assembler (the asm profile).
TableRead ReadDtLines(QByteArrayView content, ExportOptions options, QStringView table);
// `.db` lines, and `.dw` lines for the durations (the db profile).
TableRead ReadDbLines(QByteArrayView content, ExportOptions options, QStringView table);
// Raw frames, followed by the durations with the Durations option (bin).
TableRead ReadRawFrames(QByteArrayView content, ExportOptions options, QStringView table);

} // namespace dover
