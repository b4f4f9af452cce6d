#pragma once

// Output formatted and written a large piece at a time: the writer asks for
// room, formats into it, and each time about a mebibyte has gathered the piece
// goes to the device in one write. Large blocks of bytes that need no
// formatting go to the device as they are, without a copy.

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

namespace dover {

class PieceWriter {
public:
    // The size a piece is sent at.
    static constexpr qsizetype PieceSize = qsizetype{1} << 20;

    explicit PieceWriter(QIODevice& device);

    // At least `size` bytes to format into, at the end of the piece; hand the
    // end of what was put there to Commit before asking again.
    char* Room(qsizetype size);
    // Takes what was formatted up to `end`, and sends the piece once it is
    // full. False once a write to the device has failed (and from then on).
    bool Commit(char* end);
    // Appends `bytes`; a block of a piece's size or more goes out directly.
    bool Put(QByteArrayView bytes);
    // Sends what is left; false when any write failed.
    bool Finish();

private:
    bool Send();

    QIODevice& Device;
    QByteArray Piece;
    qsizetype Used = 0;
    bool Failed = false;
};

} // namespace dover
