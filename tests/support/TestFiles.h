#pragma once

// Whole files written and read back in one call, for tests that set up a
// folder and look at what is left in it; and a device that fills up.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

namespace dover::test {

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file's content; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A device that takes only `room` bytes, then fails: a disk that fills up.
class ShortDevice : public QBuffer {
public:
    explicit ShortDevice(qint64 room) : Room(room) {}

protected:
    qint64 writeData(const char* data, qint64 len) override {
        const qint64 take = std::min(len, Room - pos());
        return take <= 0 ? -1 : QBuffer::writeData(data, take);
    }

private:
    qint64 Room;
};

} // namespace dover::test
