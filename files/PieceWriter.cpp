#include "files/PieceWriter.h"

#include "files/ReplaceFile.h"

#include <algorithm>

namespace dover {

PieceWriter::PieceWriter(QIODevice& device) : Device(device) {}

char* PieceWriter::Room(qsizetype size) {
    if (Piece.size() < Used + size) {
        Piece.resize(std::max(Used + size, PieceSize + PieceSize / 4));
    }
    return Piece.data() + Used;
}

bool PieceWriter::Commit(char* end) {
    Used = end - Piece.constData();
    return Used < PieceSize ? !Failed : Send();
}

bool PieceWriter::Put(QByteArrayView bytes) {
    if (bytes.size() >= PieceSize) {
        if (!Send() || !WriteAll(Device, bytes)) {
            Failed = true;
        }
        return !Failed;
    }
    char* at = Room(bytes.size());
    std::copy(bytes.begin(), bytes.end(), at);
    return Commit(at + bytes.size());
}

bool PieceWriter::Finish() {
    return Send();
}

bool PieceWriter::Send() {
    if (!Failed && Used > 0 && !WriteAll(Device, QByteArrayView(Piece.constData(), Used))) {
        Failed = true;
    }
    Used = 0;
    return !Failed;
}

} // namespace dover
