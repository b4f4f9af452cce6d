/*
 * Builds flash images from the carried prebuilt firmware. MakeFirmwareBytes checks the profile
 * and, for the player, the animation, then picks the smaller of the plain and packed frame tables.
 * It copies the image and writes the wiring table over the one found by its marker. For the player
 * it also pads the image to an even size with 0xFF, appends the frame table and records its
 * address, count and size in the wiring table. MakeFirmwareHex turns that into Intel HEX, and
 * MeasureFlash computes the same byte count without building anything.
 */
#include "device/FirmwareImage.h"

#include "device/CarriedFirmware.h"
#include "device/FirmwareTable.h"
#include "device/FramePacking.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

namespace dover {

namespace {

// Exists only to give tr() the dover::FirmwareImage translation context for the messages below.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::FirmwareImage)
};

using Bytes8 = std::array<std::uint8_t, 8>;

// Frame `i` of the animation; the decoder's dark frames before the first.
Bytes8 FrameAt(std::span<const std::uint8_t> frames, std::ptrdiff_t i) {
    // A negative index gives the all-zero frame the decoder's zeroed history starts with. There is
    // no bounds check, so callers keep i below the frame count.
    Bytes8 frame{};
    if (i >= 0) {
        std::copy_n(frames.begin() + 8 * i, 8, frame.begin());
    }
    return frame;
}

// Index -1 reads as duration 0, so a first frame with a nonzero duration always differs from its
// predecessor and carries a duration field.
FrameDuration DurationAt(std::span<const FrameDuration> durations, std::ptrdiff_t i) {
    return i >= 0 ? durations[static_cast<std::size_t>(i)] : FrameDuration{0};
}

// The bytes of a one-frame record for frame i from the frame `back` before it
// (without the record byte and the duration): the mask and the changed bytes.
int ChangeBytes(const Bytes8& frame, const Bytes8& reference) {
    int changed = 0;
    for (std::size_t b = 0; b < 8; ++b) {
        changed += frame[b] != reference[b];
    }
    // Example: three differing bytes cost 4, a mask byte plus the three XOR bytes; identical
    // frames cost nothing past the record byte.
    return changed == 0 ? 0 : changed + 1;
}

// A frame moved down a layer, the top layer dark.
Bytes8 Down(const Bytes8& frame) {
    // Bytes 0-5 move to 2-7 and bytes 0-1 stay zero, the same shift CubeUnpackNext applies for
    // CubeRecordDown, so each layer is two bytes.
    Bytes8 moved{};
    std::copy_n(frame.begin(), 6, moved.begin() + 2);
    return moved;
}

// The reference a one-frame record uses: how far back, whether shifted down, and its cost in bytes
// after the record byte.
struct Single {
    int back = 1;
    bool down = false;
    int cost = 0; // bytes past the record byte
};

Single BestSingle(std::span<const std::uint8_t> frames, std::span<const FrameDuration> durations,
                  std::ptrdiff_t i) {
    const Bytes8 frame = FrameAt(frames, i);
    // Starts at 9, the most a record can cost (mask plus 8 bytes), with strict < below. Ties
    // therefore keep the nearest, unshifted reference, and back 1 unshifted stays when nothing
    // beats the worst case.
    Single best{1, false, 9};
    for (int back = 1; back <= CubeReferenceFrames; ++back) {
        for (bool down : {false, true}) {
            const Bytes8 reference = FrameAt(frames, i - back);
            const int cost = ChangeBytes(frame, down ? Down(reference) : reference);
            if (cost < best.cost) {
                best = {back, down, cost};
            }
        }
    }
    // The duration field costs two bytes, paid only when the duration differs from the previous
    // frame's.
    best.cost += DurationAt(durations, i) != DurationAt(durations, i - 1) ? 2 : 0;
    return best;
}

// Writes the low 16 bits, low byte first, as every 16-bit field of CubeTable and the packed
// duration field expect.
void PutWord(std::uint8_t* at, std::size_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Where the table lies in an image: found by its marker, once.
std::optional<std::size_t> TableOffset(std::span<const std::uint8_t> image) {
    const std::string_view marker(CUBE_TABLE_MARKER, CubeTableMarkerBytes);
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    const std::size_t at = bytes.find(marker);
    // The marker must occur exactly once and the whole table must fit after it. A second
    // occurrence makes the image unusable, since the copy to overwrite would be ambiguous.
    if (at == std::string_view::npos || at + CubeTableBytes > bytes.size() ||
        bytes.find(marker, at + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return at;
}

void WriteWiring(std::uint8_t* table, const HardwareProfile& profile) {
    // Built in a zeroed struct, so fields not set here stay 0. The chain pins are 0 without shift
    // registers, and the animation fields are 0 until MakeFirmwareBytes fills them for the player.
    CubeTable wiring{};
    std::memcpy(wiring.marker, CUBE_TABLE_MARKER, CubeTableMarkerBytes);
    std::copy(profile.layers.begin(), profile.layers.end(), wiring.layers);
    wiring.layerOn = profile.layerActive == ActiveLevel::High ? 1 : 0;
    wiring.columnOn = profile.columnActive == ActiveLevel::High ? 1 : 0;
    wiring.registers = profile.shift ? static_cast<std::uint8_t>(profile.shift->registers) : 0;
    if (profile.shift) {
        wiring.data = profile.shift->data;
        wiring.clock = profile.shift->clock;
        wiring.latch = profile.shift->latch;
    }
    std::copy(profile.columns.begin(), profile.columns.end(), wiring.columns);
    // With only byte fields there is no padding, so the memcpy gives exactly the layout the
    // firmware reads.
    static_assert(sizeof(CubeTable) == CubeTableBytes, "the table is bytes only");
    std::memcpy(table, &wiring, CubeTableBytes);
}

} // namespace

QString FlashUseText(const FlashUse& use) {
    return Texts::tr("Анимация займёт %1 байт из %2").arg(use.bytes).arg(use.capacity);
}

// True only when both the player and the receiver images are present.
bool FirmwareImagesCarried() {
    return !CarriedFirmware(FirmwareKind::Player).empty() &&
           !CarriedFirmware(FirmwareKind::Receiver).empty();
}

std::vector<std::uint8_t> PlainFrameTable(std::span<const std::uint8_t> frames,
                                          std::span<const FrameDuration> durations) {
    // Bytes past the last whole frame and durations or frames without a partner are ignored.
    // Example: three frames give a 30-byte table.
    const std::size_t count = std::min(frames.size() / 8, durations.size());
    std::vector<std::uint8_t> table(10 * count);
    for (std::size_t i = 0; i < count; ++i) {
        PutWord(&table[10 * i], durations[i]);
        std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(8 * i), 8, &table[10 * i + 2]);
    }
    return table;
}

std::vector<std::uint8_t> PackedFrameTable(std::span<const std::uint8_t> frames,
                                           std::span<const FrameDuration> durations) {
    const auto count = static_cast<std::ptrdiff_t>(std::min(frames.size() / 8, durations.size()));
    // Compares frame and duration together, because a run record copies both. Indices below 0
    // compare as dark frames with duration 0.
    auto same = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
        return DurationAt(durations, a) == DurationAt(durations, b) &&
               FrameAt(frames, a) == FrameAt(frames, b);
    };
    std::vector<std::uint8_t> table;
    std::ptrdiff_t i = 0;
    while (i < count) {
        std::ptrdiff_t run = 0;
        int runBack = 1;
        // For each distance, counts the frames from i that equal the frame that many places
        // earlier. A run may overlap itself, so distance 1 over a held frame repeats it. The
        // longest run wins, the nearest distance on ties, and each run is capped at
        // CubeLongestRun.
        for (int back = 1; back <= CubeHistoryFrames; ++back) {
            std::ptrdiff_t length = 0;
            while (i + length < count && length < CubeLongestRun &&
                   same(i + length, i + length - back)) {
                ++length;
            }
            if (length > run) {
                run = length;
                runBack = back;
            }
        }
        const Single single = BestSingle(frames, durations, i);
        // A run record takes two bytes. A run of 3 or more is always used. A run of 2 is used only
        // when two single records, each a record byte plus its cost, would take more than 2 bytes;
        // if both frames cost 0 the two one-byte records are kept.
        const bool worthIt =
            run >= 3 ||
            (run == 2 && 2 + single.cost + BestSingle(frames, durations, i + 1).cost > 2);
        if (worthIt) {
            // The length is stored minus 2, which the decoder adds back.
            table.push_back(static_cast<std::uint8_t>(CubeRecordRun | (run - 2)));
            table.push_back(static_cast<std::uint8_t>(runBack));
            i += run;
            continue;
        }
        const Bytes8 frame = FrameAt(frames, i);
        // Rebuilds the reference exactly as BestSingle chose it, so the mask and the XOR bytes
        // match its cost.
        const Bytes8 reference =
            single.down ? Down(FrameAt(frames, i - single.back)) : FrameAt(frames, i - single.back);
        const bool newDuration = DurationAt(durations, i) != DurationAt(durations, i - 1);
        std::uint8_t mask = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            mask = static_cast<std::uint8_t>(mask | (frame[b] != reference[b] ? 1u << b : 0u));
        }
        // The low bits hold back minus 1, which the decoder reads from the low nibble and adds 1
        // to. The changes flag is set only with a nonzero mask, so an unchanged frame takes one
        // byte.
        table.push_back(static_cast<std::uint8_t>(
            (single.back - 1) | (single.down ? CubeRecordDown : 0) |
            (newDuration ? CubeRecordDuration : 0) | (mask != 0 ? CubeRecordChanges : 0)));
        if (newDuration) {
            table.push_back(
                static_cast<std::uint8_t>(durations[static_cast<std::size_t>(i)] & 0xFF));
            table.push_back(static_cast<std::uint8_t>(durations[static_cast<std::size_t>(i)] >> 8));
        }
        if (mask != 0) {
            table.push_back(mask);
            for (std::size_t b = 0; b < 8; ++b) {
                if (frame[b] != reference[b]) {
                    // The changed bytes are written as XOR with the reference, in ascending byte
                    // order, the order in which the decoder walks the mask and XORs them back.
                    table.push_back(static_cast<std::uint8_t>(frame[b] ^ reference[b]));
                }
            }
        }
        ++i;
    }
    return table;
}

// Counts as MakeFirmwareBytes does, with the image rounded up to even plus the smaller table, but
// without its checks, so invalid animations are still measured. For the receiver it counts only
// the image.
FlashUse MeasureFlash(FirmwareKind kind, std::span<const std::uint8_t> frames,
                      std::span<const FrameDuration> durations) {
    FlashUse use;
    const std::size_t image = CarriedFirmware(kind).size();
    use.bytes = image;
    if (kind == FirmwareKind::Player) {
        const std::size_t table = std::min(PlainFrameTable(frames, durations).size(),
                                           PackedFrameTable(frames, durations).size());
        use.bytes = (image + 1) / 2 * 2 + table;
    }
    return use;
}

FirmwareBytes MakeFirmwareBytes(FirmwareKind kind, const HardwareProfile& profile,
                                std::span<const std::uint8_t> frames,
                                std::span<const FrameDuration> durations) {
    FirmwareBytes made;
    const std::span<const std::uint8_t> image = CarriedFirmware(kind);
    // Every failure returns with problem set and flash empty.
    if (image.empty()) {
        made.problem = Texts::tr("прошивок для куба нет в этой сборке программы "
                                 "(она собрана без avr-gcc)");
        return made;
    }
    const ProfileRead checked =
        kind == FirmwareKind::Receiver ? CheckForReceiver(profile) : CheckHardwareProfile(profile);
    if (!checked) {
        made.problem = Texts::tr("профиль подключения: %1").arg(checked.message());
        return made;
    }
    const std::size_t count = frames.size() / 8;
    std::vector<std::uint8_t> table;
    bool packed = false;
    if (kind == FirmwareKind::Player) {
        // The player needs at least one frame and whole 8-byte frames only.
        if (count == 0 || frames.size() % 8 != 0) {
            made.problem = Texts::tr("в анимации нет целых кадров");
            return made;
        }
        // Needs exactly one duration per frame, none of them zero.
        if (durations.size() != count ||
            std::find(durations.begin(), durations.end(), FrameDuration{0}) != durations.end()) {
            made.problem = Texts::tr("у каждого кадра должна быть длительность от 1 до 65535 мс");
            return made;
        }
        // The count must fit the 16-bit frames field of the table.
        if (count > 0xFFFF) {
            made.problem =
                Texts::tr("в анимации %1 кадров: проигрыватель берёт не больше 65535").arg(count);
            return made;
        }
        table = PlainFrameTable(frames, durations);
        std::vector<std::uint8_t> packedTable = PackedFrameTable(frames, durations);
        // On equal sizes the plain table is kept.
        if (packedTable.size() < table.size()) {
            table = std::move(packedTable);
            packed = true;
        }
    }
    // The table starts at the first even address after the image: an image of 1001 bytes puts it
    // at 1002, one of 1000 at 1000.
    const std::size_t animation = (image.size() + 1) / 2 * 2;
    made.use.bytes = kind == FirmwareKind::Player ? animation + table.size() : image.size();
    if (!made.use.Fits()) {
        made.problem = Texts::tr("анимация не помещается в память платы: займёт %1 байт из %2")
                           .arg(made.use.bytes)
                           .arg(made.use.capacity);
        return made;
    }
    const std::optional<std::size_t> at = TableOffset(image);
    if (!at) {
        made.problem = Texts::tr("в прошивке нет таблицы подключения: сборка программы испорчена");
        return made;
    }
    made.flash = QByteArray(reinterpret_cast<const char*>(image.data()),
                            static_cast<qsizetype>(image.size()));
    auto* bytes = reinterpret_cast<std::uint8_t*>(made.flash.data());
    WriteWiring(bytes + *at, profile);
    if (kind == FirmwareKind::Player) {
        // These fields are set after WriteWiring, which leaves them zero.
        CubeTable* wiring = reinterpret_cast<CubeTable*>(bytes + *at);
        wiring->encoding = packed ? CubePackedFrames : CubePlainFrames;
        PutWord(wiring->animation, animation);
        PutWord(wiring->frames, count);
        PutWord(wiring->packedBytes, table.size());
        // The gap byte before the table is filled with 0xFF, then the table is appended at the
        // address just written into the wiring table.
        made.flash.resize(static_cast<qsizetype>(animation), '\xFF');
        made.flash.append(reinterpret_cast<const char*>(table.data()),
                          static_cast<qsizetype>(table.size()));
    }
    return made;
}

FirmwareHex MakeFirmwareHex(FirmwareKind kind, const HardwareProfile& profile,
                            std::span<const std::uint8_t> frames,
                            std::span<const FrameDuration> durations) {
    const FirmwareBytes bytes = MakeFirmwareBytes(kind, profile, frames, durations);
    FirmwareHex made;
    made.use = bytes.use;
    made.problem = bytes.problem;
    // use is copied even on failure, so a caller can show both numbers; hex stays empty.
    if (made.problem.isEmpty()) {
        made.hex = IntelHex({reinterpret_cast<const std::uint8_t*>(bytes.flash.constData()),
                             static_cast<std::size_t>(bytes.flash.size())});
    }
    return made;
}

QByteArray IntelHex(std::span<const std::uint8_t> bytes, std::uint32_t address) {
    QByteArray hex;
    // Each record ends with the two's complement of the low byte of the sum of count, both offset
    // bytes, type and data. The end record sums to 1, giving ":00000001FF".
    auto record = [&](std::uint8_t type, std::uint16_t offset, std::span<const std::uint8_t> data) {
        unsigned sum = static_cast<unsigned>(data.size()) + (offset >> 8) + (offset & 0xFFu) + type;
        hex += ':';
        hex += QByteArray::number(static_cast<int>(data.size()), 16).rightJustified(2, '0');
        hex += QByteArray::number(offset, 16).rightJustified(4, '0');
        hex += QByteArray::number(type, 16).rightJustified(2, '0');
        for (std::uint8_t byte : data) {
            hex += QByteArray::number(byte, 16).rightJustified(2, '0');
            sum += byte;
        }
        hex += QByteArray::number((0x100u - (sum & 0xFFu)) & 0xFFu, 16).rightJustified(2, '0');
        hex += '\n';
    };
    // Starting at segment 0 means images below 64 KiB get no type-02 record.
    std::uint32_t segment = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(done);
        if ((at >> 16) != segment) {
            segment = at >> 16;
            // The segment base counts 16-byte paragraphs, so the 64 KiB block n starts at n << 12.
            // For address 0x10000 that is 0x1000, written high byte first.
            const std::uint16_t paragraph = static_cast<std::uint16_t>(segment << 12);
            const std::uint8_t base[2] = {static_cast<std::uint8_t>(paragraph >> 8),
                                          static_cast<std::uint8_t>(paragraph & 0xFF)};
            record(0x02, 0, base);
        }
        // Sixteen bytes a record, none crossing a 64 KiB boundary.
        const std::size_t room = 0x10000u - (at & 0xFFFFu);
        const std::size_t length = std::min({std::size_t{16}, bytes.size() - done, room});
        record(0x00, static_cast<std::uint16_t>(at & 0xFFFF), bytes.subspan(done, length));
        done += length;
    }
    record(0x01, 0, {});
    // Every record ends with '\n'.
    return hex.toUpper();
}

} // namespace dover
