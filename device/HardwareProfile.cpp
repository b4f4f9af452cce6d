/*
 * Reads, writes and checks the cube's wiring profile. ReadHardwareProfile parses the JSON and
 * checks each field in a fixed order, stopping at the first wrong one, then passes the built
 * profile to CheckHardwareProfile, which finds pins used twice and chain outputs out of range.
 * CheckForReceiver runs that check first and then adds the serial-pin rule. Every failure goes
 * through Wrong, so it names the field, such as "columns[3]", and gives a translated reason.
 * PinName and PinFromName are the one mapping between pin numbers and names, used by reading,
 * writing and the pin table.
 */
#include "device/HardwareProfile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace dover {

namespace {

// Gives these free functions tr() under the dover::HardwareProfile context, so their messages are
// translated with that class's.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::HardwareProfile)
};

// The reader accepts only this exact string, and the writer puts it into every file.
constexpr auto FormatName = "dover444-hardware";
constexpr int FormatVersion = 1;

// Every failure here is built this way, so each one carries the field name that the header
// promises, or an empty field for faults in the whole document.
ProfileRead Wrong(const QString& field, const QString& problem) {
    return DeviceFailure::At(field, problem);
}

// The inverse of ReadLevel, so a written level reads back the same.
QString LevelId(ActiveLevel level) {
    return level == ActiveLevel::High ? QStringLiteral("high") : QStringLiteral("low");
}

// Field names follow the JSON keys and count from 0. For example, LayerField(2) is "layers[2]".
QString LayerField(int layer) {
    return QStringLiteral("layers[%1]").arg(layer);
}

QString ColumnField(int column) {
    return QStringLiteral("columns[%1]").arg(column);
}

// Reads an active level; false when the value is neither "high" nor "low".
bool ReadLevel(const QJsonValue& value, ActiveLevel& level) {
    // Comparing against a JSON string value means a number, a missing key or "High" in other case
    // all fail.
    if (value == QJsonValue(QStringLiteral("high"))) {
        level = ActiveLevel::High;
        return true;
    }
    if (value == QJsonValue(QStringLiteral("low"))) {
        level = ActiveLevel::Low;
        return true;
    }
    return false;
}

// The pin a JSON value names, or an explanation in `problem`.
std::optional<ArduinoPin> ReadPin(const QJsonValue& value, QString& problem) {
    if (!value.isString()) {
        // This also covers a missing key, whose value is undefined and not a string.
        problem = Texts::tr("нужно имя вывода Arduino в кавычках (D0–D13, A0–A5)");
        return std::nullopt;
    }
    const std::optional<ArduinoPin> pin = PinFromName(value.toString());
    if (!pin) {
        // The name is cut to 40 characters, so a long value cannot flood the message.
        problem = Texts::tr("неизвестный вывод «%1»: бывают D0–D13 и A0–A5")
                      .arg(value.toString().left(40));
    }
    return pin;
}

// A whole number from `low` to `high`, or nothing.
std::optional<int> ReadWhole(const QJsonValue& value, int low, int high) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The floor test rejects fractions. 1.5 floors to 1, which differs from 1.5. A whole number
    // outside the range, such as 2 against 1..1, also fails.
    if (std::floor(number) != number || number < low || number > high) {
        return std::nullopt;
    }
    // The conversion is exact because the number is whole and lies within low..high.
    return static_cast<int>(number);
}

} // namespace

// Numbers 0-13 become "D0"-"D13", and 14-19 become "A0"-"A5" by subtracting 14. For example, 17
// gives "A3".
QString PinName(int pin) {
    if (pin >= 0 && pin <= 13) {
        return QStringLiteral("D%1").arg(pin);
    }
    if (pin >= 14 && pin < ArduinoPinCount) {
        return QStringLiteral("A%1").arg(pin - 14);
    }
    return {};
}

std::optional<ArduinoPin> PinFromName(const QString& name) {
    // Searches all 20 names with an exact, case-sensitive match. "d7" or "D07" gives nothing, and
    // so does an empty name, because PinName returns an empty string only for numbers outside
    // 0-19.
    for (int pin = 0; pin < ArduinoPinCount; ++pin) {
        if (name == PinName(pin)) {
            return static_cast<ArduinoPin>(pin);
        }
    }
    return std::nullopt;
}

QString BoardId(Board board) {
    // Uno breaks out to the final return, and so would any value outside the enum, so "uno" is the
    // fallback.
    switch (board) {
    case Board::Nano:
        return QStringLiteral("nano");
    case Board::NanoOld:
        return QStringLiteral("nano-old");
    case Board::Uno:
        break;
    }
    return QStringLiteral("uno");
}

int BootloaderBaud(Board board) {
    // 57600 baud only for NanoOld; every other board gets 115200.
    return board == Board::NanoOld ? 57600 : 115200;
}

HardwareProfile DefaultHardwareProfile() {
    return HardwareProfile{};
}

// Chain pins are taken first, then layers, then columns. A clash is therefore reported against the
// later field, and the message names the earlier holder. The first clash ends the check.
ProfileRead CheckHardwareProfile(const HardwareProfile& profile) {
    // Who holds each pin: the first user's field.
    std::array<QString, ArduinoPinCount> holder;
    // Checks the range before indexing holder. On success it records the field as the pin's holder
    // and returns nothing; otherwise it returns the failure for the caller to pass on.
    auto take = [&](int pin, const QString& field) -> std::optional<ProfileRead> {
        if (pin < 0 || pin >= ArduinoPinCount) {
            return Wrong(field, Texts::tr("неизвестный вывод %1: бывают D0–D13 и A0–A5").arg(pin));
        }
        const auto at = static_cast<std::size_t>(pin);
        if (!holder[at].isEmpty()) {
            return Wrong(field, Texts::tr("вывод %1 уже занят: %2").arg(PinName(pin), holder[at]));
        }
        holder[at] = field;
        return std::nullopt;
    };
    if (profile.shift) {
        const ShiftChain& chain = *profile.shift;
        // The register count is checked before its use below as 8 * registers. It also keeps
        // outputs within the 32 slots of outputHolder.
        if (chain.registers < 1 || chain.registers > MaxShiftRegisters) {
            return Wrong(QStringLiteral("shift.registers"),
                         Texts::tr("в цепочке бывает от 1 до %1 регистров 74HC595, а не %2")
                             .arg(MaxShiftRegisters)
                             .arg(chain.registers));
        }
        const std::pair<int, const char*> pins[] = {
            {chain.data, "shift.data"}, {chain.clock, "shift.clock"}, {chain.latch, "shift.latch"}};
        for (const auto& [pin, field] : pins) {
            if (auto wrong = take(pin, QLatin1String(field))) {
                return *wrong;
            }
        }
    }
    for (int layer = 0; layer < 4; ++layer) {
        const int pin = profile.layers[static_cast<std::size_t>(layer)];
        // A layer on a chain pin gets a message that names the chain field. Without this check,
        // take would report a plain "already taken".
        if (profile.shift && pin >= 0 && pin < ArduinoPinCount &&
            holder[static_cast<std::size_t>(pin)].startsWith(QLatin1String("shift."))) {
            return Wrong(LayerField(layer),
                         Texts::tr("вывод %1 уже ведёт цепочку 74HC595 (%2)")
                             .arg(PinName(pin), holder[static_cast<std::size_t>(pin)]));
        }
        if (auto wrong = take(pin, LayerField(layer))) {
            return *wrong;
        }
    }
    // There are 32 slots, one per output of the longest chain (8 * MaxShiftRegisters). -1 marks an
    // output that no column holds yet.
    std::array<int, 32> outputHolder;
    outputHolder.fill(-1);
    for (int column = 0; column < 16; ++column) {
        const int entry = profile.columns[static_cast<std::size_t>(column)];
        if (profile.shift) {
            // Example: with 2 registers the outputs are 0-15, so an entry of 16 fails and the
            // message gives the range 0–15.
            const int outputs = 8 * profile.shift->registers;
            if (entry >= outputs) {
                return Wrong(
                    ColumnField(column),
                    Texts::tr("выхода %1 нет: у цепочки выходы 0–%2").arg(entry).arg(outputs - 1));
            }
            int& held = outputHolder[static_cast<std::size_t>(entry)];
            if (held >= 0) {
                return Wrong(
                    ColumnField(column),
                    Texts::tr("выход %1 цепочки уже занят: %2").arg(entry).arg(ColumnField(held)));
            }
            held = column;
            // Chain columns take no Arduino pins, so they can only clash with each other.
            continue;
        }
        // A column on a layer's pin fails, and the message names that layer's field.
        if (entry >= 0 && entry < ArduinoPinCount &&
            holder[static_cast<std::size_t>(entry)].startsWith(QLatin1String("layers"))) {
            return Wrong(ColumnField(column),
                         Texts::tr("вывод %1 уже занят: %2")
                             .arg(PinName(entry), holder[static_cast<std::size_t>(entry)]));
        }
        // take also catches two columns on one pin and pin numbers outside 0-19.
        if (auto wrong = take(entry, ColumnField(column))) {
            return *wrong;
        }
    }
    // On success the profile is returned unchanged.
    return profile;
}

ProfileRead CheckForReceiver(const HardwareProfile& profile) {
    // The general check runs first, so its failure wins over the serial rule.
    ProfileRead read = CheckHardwareProfile(profile);
    if (!read) {
        return read;
    }
    // Pins 0 and 1 are D0 and D1, which the receiver's serial line uses.
    auto serial = [](int pin) { return pin == 0 || pin == 1; };
    const QString why =
        Texts::tr("вывод %1 нужен приёмнику для последовательного порта (D0 и D1 — RX и TX); "
                  "проигрыватель с таким подключением работает");
    if (profile.shift) {
        const std::pair<int, const char*> pins[] = {{profile.shift->data, "shift.data"},
                                                    {profile.shift->clock, "shift.clock"},
                                                    {profile.shift->latch, "shift.latch"}};
        for (const auto& [pin, field] : pins) {
            if (serial(pin)) {
                return Wrong(QLatin1String(field), why.arg(PinName(pin)));
            }
        }
    }
    for (int layer = 0; layer < 4; ++layer) {
        if (serial(profile.layers[static_cast<std::size_t>(layer)])) {
            return Wrong(LayerField(layer),
                         why.arg(PinName(profile.layers[static_cast<std::size_t>(layer)])));
        }
    }
    // With a chain, column entries are chain outputs and not pins, so D0/D1 does not apply to
    // them.
    if (!profile.shift) {
        for (int column = 0; column < 16; ++column) {
            if (serial(profile.columns[static_cast<std::size_t>(column)])) {
                return Wrong(ColumnField(column),
                             why.arg(PinName(profile.columns[static_cast<std::size_t>(column)])));
            }
        }
    }
    return read;
}

// The order of checks matters. Board, layers and levels come first, then shift, because shift
// decides how column entries are read, and CheckHardwareProfile runs last for rules that span
// fields.
ProfileRead ReadHardwareProfile(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return Wrong(QString(), Texts::tr("не читается как JSON (%1, символ %2)")
                                    .arg(error.errorString())
                                    .arg(error.offset));
    }
    if (!document.isObject()) {
        return Wrong(QString(), Texts::tr("профиль подключения — объект JSON { … }"));
    }
    const QJsonObject root = document.object();
    // A missing key gives an undefined value, which fails this comparison like a wrong string
    // does.
    if (root.value(QLatin1String("format")) != QJsonValue(QLatin1String(FormatName))) {
        return Wrong(QStringLiteral("format"),
                     Texts::tr("нужно \"%1\": это не профиль подключения куба")
                         .arg(QLatin1String(FormatName)));
    }
    const QJsonValue version = root.value(QLatin1String("version"));
    // The range FormatVersion..FormatVersion accepts only 1. A 2 gets the "not supported" message
    // quoting 2, and a string or missing value gets the "version number needed" message.
    if (!ReadWhole(version, FormatVersion, FormatVersion)) {
        return Wrong(QStringLiteral("version"),
                     version.isDouble()
                         ? Texts::tr("версия %1 не поддерживается: программа читает версию %2")
                               .arg(version.toDouble())
                               .arg(FormatVersion)
                         : Texts::tr("нужен номер версии, %1").arg(FormatVersion));
    }

    // Starts from the defaults, which include a chain. The shift handling below resets that chain
    // when the file has none.
    HardwareProfile profile;
    const QJsonValue board = root.value(QLatin1String("board"));
    const Board boards[] = {Board::Uno, Board::Nano, Board::NanoOld};
    bool boardKnown = false;
    // The board ids are distinct, so at most one candidate matches even though the loop does not
    // stop early.
    for (Board candidate : boards) {
        if (board == QJsonValue(BoardId(candidate))) {
            profile.board = candidate;
            boardKnown = true;
        }
    }
    if (!boardKnown) {
        return Wrong(QStringLiteral("board"),
                     Texts::tr("нужно \"uno\", \"nano\" или \"nano-old\""));
    }

    const QJsonValue layers = root.value(QLatin1String("layers"));
    // Exactly four entries are required, from layer A (top) to D (bottom).
    if (!layers.isArray() || layers.toArray().size() != 4) {
        return Wrong(QStringLiteral("layers"),
                     Texts::tr("нужен список из 4 выводов: слои A (верхний) — D (нижний)"));
    }
    for (int layer = 0; layer < 4; ++layer) {
        QString problem;
        const std::optional<ArduinoPin> pin = ReadPin(layers.toArray().at(layer), problem);
        if (!pin) {
            return Wrong(LayerField(layer), problem);
        }
        profile.layers[static_cast<std::size_t>(layer)] = *pin;
    }
    // Both levels are required; a missing one fails rather than taking the default.
    const std::pair<const char*, ActiveLevel*> levels[] = {{"layerActive", &profile.layerActive},
                                                           {"columnActive", &profile.columnActive}};
    for (const auto& [field, level] : levels) {
        if (!ReadLevel(root.value(QLatin1String(field)), *level)) {
            return Wrong(QLatin1String(field), Texts::tr("нужно \"high\" или \"low\""));
        }
    }

    const QJsonValue shift = root.value(QLatin1String("shift"));
    // An absent or null "shift" means no chain. The reset is needed because the default profile
    // has one.
    if (shift.isUndefined() || shift.isNull()) {
        profile.shift.reset();
    } else if (!shift.isObject()) {
        return Wrong(QStringLiteral("shift"),
                     Texts::tr("нужен объект {\"data\", \"clock\", \"latch\", \"registers\"}"));
    } else {
        const QJsonObject chain = shift.toObject();
        // Every field of read is overwritten below before it is stored in the profile.
        ShiftChain read;
        const std::pair<const char*, ArduinoPin*> pins[] = {
            {"data", &read.data}, {"clock", &read.clock}, {"latch", &read.latch}};
        for (const auto& [field, pin] : pins) {
            QString problem;
            const std::optional<ArduinoPin> named =
                ReadPin(chain.value(QLatin1String(field)), problem);
            if (!named) {
                return Wrong(QStringLiteral("shift.") + QLatin1String(field), problem);
            }
            *pin = *named;
        }
        // 0, 5 or a fraction such as 1.5 all fail, since only whole numbers from 1 to
        // MaxShiftRegisters pass.
        const std::optional<int> registers =
            ReadWhole(chain.value(QLatin1String("registers")), 1, MaxShiftRegisters);
        if (!registers) {
            return Wrong(QStringLiteral("shift.registers"),
                         Texts::tr("нужно число регистров 74HC595 в цепочке, от 1 до %1")
                             .arg(MaxShiftRegisters));
        }
        read.registers = *registers;
        profile.shift = read;
    }

    const QJsonValue columns = root.value(QLatin1String("columns"));
    if (!columns.isArray() || columns.toArray().size() != 16) {
        return Wrong(QStringLiteral("columns"),
                     Texts::tr("нужен список из 16 столбцов: вывод Arduino или выход цепочки "
                               "74HC595 для каждого"));
    }
    for (int column = 0; column < 16; ++column) {
        const QJsonValue entry = columns.toArray().at(column);
        if (profile.shift) {
            // This bound is the widest chain's, 0-31. The bound for this chain's register count is
            // checked by CheckHardwareProfile at the end, while the message already states it.
            const std::optional<int> output = ReadWhole(entry, 0, 8 * MaxShiftRegisters - 1);
            // A pin name is tested before the range result, so it gets its own message instead of
            // the generic range message.
            if (entry.isString()) {
                return Wrong(ColumnField(column),
                             Texts::tr("с цепочкой 74HC595 (shift) столбец — номер её выхода, "
                                       "а не вывод Arduino"));
            }
            if (!output) {
                return Wrong(ColumnField(column),
                             Texts::tr("нужен номер выхода цепочки 74HC595, от 0 до %1")
                                 .arg(8 * profile.shift->registers - 1));
            }
            profile.columns[static_cast<std::size_t>(column)] = static_cast<std::uint8_t>(*output);
            continue;
        }
        // Without a chain, a number as a column fails and the message asks the user to add
        // "shift".
        if (entry.isDouble()) {
            return Wrong(ColumnField(column),
                         Texts::tr("номер выхода 74HC595 требует цепочки: добавьте \"shift\""));
        }
        QString problem;
        const std::optional<ArduinoPin> pin = ReadPin(entry, problem);
        if (!pin) {
            return Wrong(ColumnField(column), problem);
        }
        profile.columns[static_cast<std::size_t>(column)] = *pin;
    }
    // Checks the rules that span fields, such as shared pins, which the per-field reading above
    // cannot see.
    return CheckHardwareProfile(profile);
}

// Mirrors the reader. Columns are written as numbers with a chain and as pin names without one,
// and the "shift" key is left out when there is no chain, which the reader takes as no chain.
QByteArray WriteHardwareProfile(const HardwareProfile& profile) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(FormatName));
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("board"), BoardId(profile.board));
    QJsonArray layers;
    for (ArduinoPin pin : profile.layers) {
        layers.append(PinName(pin));
    }
    root.insert(QStringLiteral("layers"), layers);
    root.insert(QStringLiteral("layerActive"), LevelId(profile.layerActive));
    QJsonArray columns;
    for (std::uint8_t entry : profile.columns) {
        if (profile.shift) {
            columns.append(int{entry});
        } else {
            columns.append(PinName(entry));
        }
    }
    root.insert(QStringLiteral("columns"), columns);
    root.insert(QStringLiteral("columnActive"), LevelId(profile.columnActive));
    if (profile.shift) {
        QJsonObject chain;
        chain.insert(QStringLiteral("data"), PinName(profile.shift->data));
        chain.insert(QStringLiteral("clock"), PinName(profile.shift->clock));
        chain.insert(QStringLiteral("latch"), PinName(profile.shift->latch));
        chain.insert(QStringLiteral("registers"), profile.shift->registers);
        root.insert(QStringLiteral("shift"), chain);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Lists the board, the layers with their active level, the chain if any, and then the sixteen
// columns.
QStringList PinTableLines(const HardwareProfile& profile) {
    QStringList lines;
    lines << Texts::tr("Плата: %1 (ATmega328P, 16 МГц, загрузчик на %2 бод)")
                 .arg(BoardId(profile.board))
                 .arg(BootloaderBaud(profile.board));
    const QString high = Texts::tr("высокий");
    const QString low = Texts::tr("низкий");
    lines << Texts::tr("Слои (включает %1 уровень):")
                 .arg(profile.layerActive == ActiveLevel::High ? high : low);
    for (int layer = 0; layer < 4; ++layer) {
        lines << QStringLiteral("  %1  %2")
                     .arg(QChar(u'A' + layer))
                     .arg(PinName(profile.layers[static_cast<std::size_t>(layer)]));
    }
    if (profile.shift) {
        lines << Texts::tr("Цепочка 74HC595 (регистров: %1): данные %2, тактирование %3, "
                           "защёлка %4")
                     .arg(QString::number(profile.shift->registers), PinName(profile.shift->data),
                          PinName(profile.shift->clock), PinName(profile.shift->latch));
    }
    lines << Texts::tr("Столбцы (зажигает %1 уровень), ряд 0 — задний, столбец 0 — левый:")
                 .arg(profile.columnActive == ActiveLevel::High ? high : low);
    for (int k = 0; k < 16; ++k) {
        const int entry = profile.columns[static_cast<std::size_t>(k)];
        // Column k is shown with its padded number, its row k / 4 and its column k % 4. For
        // example, k = 6 prints row 1, column 2. The entry is shown as a chain output when there
        // is a chain and as a pin name otherwise.
        lines << QStringLiteral("  %1 (%2,%3)  %4")
                     .arg(k, 2)
                     .arg(k / 4)
                     .arg(k % 4)
                     .arg(profile.shift ? Texts::tr("выход %1").arg(entry) : PinName(entry));
    }
    return lines;
}

} // namespace dover
