#pragma once

// What goes wrong with the user's cube files: a hardware profile refused for
// one of its fields, a sketch that cannot be written. The same shape as the
// file formats' (model/Expected.h): the value, or a failure carrying the
// user's words.

#include "model/Expected.h"

#include <QString>

#include <utility>

namespace dover {

struct DeviceFailure {
    QString field;   // the part at fault ("columns[3]", "shift.latch"); empty: none
    QString reason;  // what is wrong with it
    QString message; // both in one line, as the user is told: "columns[3]: ..."

    // The failure of `field` (may be empty) because of `reason`.
    static DeviceFailure At(QString field, QString reason) {
        QString message = field.isEmpty() ? reason : field + QStringLiteral(": ") + reason;
        return {std::move(field), std::move(reason), std::move(message)};
    }
    // A failure that names no field.
    static DeviceFailure Because(QString reason) { return At(QString(), std::move(reason)); }

    bool operator==(const DeviceFailure&) const = default;
};

// The value of an operation on the cube's files, or its DeviceFailure.
template <typename T> using DeviceExpected = BasicExpected<T, DeviceFailure>;

} // namespace dover
