#pragma once

// A number with its noun in the right Russian form: 1 кадр, 2 кадра, 5 кадров,
// 11 кадров, 21 кадр.

#include <QString>

namespace dover {

inline QString Counted(unsigned long long n, const QString& one, const QString& few,
                       const QString& many) {
    const unsigned long long tens = n % 100;
    const unsigned long long units = n % 10;
    const QString& noun = (tens >= 11 && tens <= 14)   ? many
                          : units == 1                 ? one
                          : (units >= 2 && units <= 4) ? few
                                                       : many;
    return QString::number(n) + u' ' + noun;
}

} // namespace dover
