// The song's time as text, for the program and for the song reader's module
// (which names it in its messages); both build it.
#include "audio/AudioAnalysis.h"

namespace dover {

QString SongTimeText(SongTime time) {
    const SongTime minutes = time / 60000;
    const SongTime seconds = time / 1000 % 60;
    const SongTime millis = time % 1000;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes)
        .arg(seconds, 2, 10, QChar(u'0'))
        .arg(millis, 3, 10, QChar(u'0'));
}

} // namespace dover
