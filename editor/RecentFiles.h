#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace dover {

// The animations opened or saved last, most recent first, kept in the
// settings under "RecentFiles". Without settings nothing is remembered.
class RecentFiles {
public:
    static constexpr int Kept = 8;

    explicit RecentFiles(QSettings* settings) : Settings(settings) {}

    QStringList Files() const;
    // `path` (made absolute) goes to the top; the oldest beyond Kept go.
    void Add(const QString& path);
    // `path` (made absolute) is no longer offered.
    void Remove(const QString& path);

private:
    void Store(const QStringList& files);

    QSettings* Settings;
};

} // namespace dover
