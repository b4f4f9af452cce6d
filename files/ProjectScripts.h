#pragma once

// The effect scripts a project keeps (section SCPT of the project file), so
// an effect made from code can be opened and changed later. Little-endian:
//
//   uint32  the number of scripts, then for each:
//   uint32  frames: how many it makes (0: the script's own count)
//   uint32  seed of its random()
//   uint32  name length in bytes, then the name, UTF-8 (at most 1024 bytes)
//   uint32  code length in bytes, then the code, UTF-8 (at most 1 MiB)

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dover {

struct ProjectScript {
    QString name;
    QString code;
    std::uint32_t frames = 0; // 0: as many as the script says
    std::uint32_t seed = 0;
    bool operator==(const ProjectScript&) const = default;
};

inline constexpr qsizetype MaxScriptNameBytes = 1024;
inline constexpr qsizetype MaxScriptCodeBytes = qsizetype{1024} * 1024;
inline constexpr qsizetype MaxProjectScripts = 1024;
// The longest the section may be; a project keeps the scripts that fit.
inline constexpr qint64 MaxScriptsSection = qint64{64} * 1024 * 1024;

// The section's payload; empty when there is no script. Names and code
// longer than their limits are cut at a whole character; scripts past
// MaxProjectScripts, or past MaxScriptsSection bytes, are left out.
QByteArray ScriptsSectionPayload(std::span<const ProjectScript> scripts);
// The scripts a payload holds; nothing when it is damaged (counts or lengths
// that do not add up, text that is not UTF-8, bytes left over).
std::optional<std::vector<ProjectScript>> ReadScriptsSection(QByteArrayView payload);

} // namespace dover
