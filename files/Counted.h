#pragma once

// A number with its noun in the right form for the interface's language. The
// three forms are Russian ones, translated each on its own: 1 кадр, 2 кадра,
// 5 кадров, 11 кадров, 21 кадр. Where the interface speaks English (the
// default locale is English) the first form goes with 1 only, the last with
// every other number: 1 frame, 21 frames.

#include <QLocale>
#include <QString>

namespace dover {

inline QString Counted(unsigned long long n, const QString& one, const QString& few,
                       const QString& many) {
    if (QLocale().language() == QLocale::English) {
        return QString::number(n) + u' ' + (n == 1 ? one : many);
    }
    const unsigned long long tens = n % 100;
    const unsigned long long units = n % 10;
    const QString& noun = (tens >= 11 && tens <= 14)   ? many
                          : units == 1                 ? one
                          : (units >= 2 && units <= 4) ? few
                                                       : many;
    return QString::number(n) + u' ' + noun;
}

} // namespace dover
