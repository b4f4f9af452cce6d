/*
 * Turns the plain values an effect script returned into a frame, a frame duration and a frame
 * count, each with a translated sentence for the user when the value breaks its rule.
 * FrameFromReturn takes 8 bytes or 64 truthy values, DurationFromReturn rounds and then bounds,
 * and FramesToMake prefers the caller's count over the script's. When problem is set, the result
 * field can hold a default or partial value.
 */
#include "script/ScriptRules.h"

#include "model/LedAddressing.h"

#include <QCoreApplication>

#include <cmath>

namespace dover {

namespace {

// Gives tr() the dover::Script context for every message here.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::Script)
};

// Only a finite Number with no fraction passes: 3.0 passes, 3.5 and NaN fail, and a Boolean fails
// even though its number is 0 or 1.
bool WholeNumber(const ReturnedValue& value) {
    return value.kind == ReturnedValue::Kind::Number && std::isfinite(value.number) &&
           std::floor(value.number) == value.number;
}

QString ValueText(const ReturnedValue& value) {
    if (value.kind == ReturnedValue::Kind::Number) {
        // Up to 10 significant digits, so 1e12 shows as "1e+12".
        return QString::number(value.number, 'g', 10);
    }
    return KindName(value);
}

} // namespace

QString KindName(const ReturnedValue& value) {
    switch (value.kind) {
    case ReturnedValue::Kind::Undefined:
        return QStringLiteral("undefined");
    case ReturnedValue::Kind::Null:
        return QStringLiteral("null");
    case ReturnedValue::Kind::Boolean:
        return value.truthy ? QStringLiteral("true") : QStringLiteral("false");
    case ReturnedValue::Kind::Number:
        return Texts::tr("число");
    case ReturnedValue::Kind::String:
        return Texts::tr("строка");
    case ReturnedValue::Kind::Array:
        return Texts::tr("массив");
    case ReturnedValue::Kind::Object:
        return Texts::tr("объект");
    case ReturnedValue::Kind::Function:
        return Texts::tr("функция");
    }
    return {};
}

FrameConversion FrameFromReturn(const ReturnedValue& value, int t) {
    FrameConversion out;
    if (value.kind != ReturnedValue::Kind::Array) {
        out.problem = Texts::tr("frame(%1) вернула %2, а нужен массив из 8 или 64 чисел")
                          .arg(t)
                          .arg(KindName(value));
        return out;
    }
    const auto count = static_cast<int>(value.items.size());
    // Eight items are bytes; conversion stops at the first bad one, leaving the frame partly
    // filled.
    if (count == static_cast<int>(FrameBytes)) {
        for (std::size_t b = 0; b < FrameBytes; ++b) {
            const ReturnedValue& item = value.items[b];
            if (!WholeNumber(item) || item.number < 0 || item.number > 255) {
                out.problem = Texts::tr("frame(%1): байт %2 — %3, а нужно целое число от 0 до 255")
                                  .arg(t)
                                  .arg(b)
                                  .arg(ValueText(item));
                return out;
            }
            out.frame[b] = static_cast<std::uint8_t>(item.number);
        }
        return out;
    }
    // With 64 items only truthiness counts, so any kind of element is accepted.
    if (count == LedCount) {
        for (int n = 0; n < LedCount; ++n) {
            out.frame = WithLed(out.frame, n, value.items[static_cast<std::size_t>(n)].truthy);
        }
        return out;
    }
    // %n chooses the plural form from count.
    out.problem = Texts::tr("frame(%1) вернула %n чисел, нужно 8 или 64", nullptr, count).arg(t);
    return out;
}

DurationConversion DurationFromReturn(const ReturnedValue& value, int t) {
    DurationConversion out;
    // Rounding comes before the range check: 0.6 becomes 1 and passes, 0.4 becomes 0 and fails.
    const double rounded = std::round(value.number);
    if (value.kind != ReturnedValue::Kind::Number || !std::isfinite(value.number) ||
        rounded < MinFrameDuration || rounded > MaxFrameDuration) {
        out.problem = Texts::tr("duration(%1) вернула %2, а нужно число миллисекунд от %3 до %4")
                          .arg(t)
                          .arg(ValueText(value))
                          .arg(MinFrameDuration)
                          .arg(MaxFrameDuration);
        return out;
    }
    out.duration = static_cast<FrameDuration>(rounded);
    return out;
}

FramesSetting FramesToMake(std::optional<int> requested, const ReturnedValue& scriptValue) {
    FramesSetting out;
    if (requested) {
        // An out-of-range request is still stored in frames, next to the problem.
        if (*requested < 1 || *requested > MaxScriptFrames) {
            out.problem = Texts::tr("кадров должно быть от 1 до %1, а не %2")
                              .arg(MaxScriptFrames)
                              .arg(*requested);
        }
        out.frames = *requested;
        return out;
    }
    // An undefined `var frames` keeps the default of 16 with no problem.
    if (scriptValue.kind == ReturnedValue::Kind::Undefined) {
        return out;
    }
    // A value such as 2.5 or "16" fails here, because it is a fraction or not a Number.
    if (!WholeNumber(scriptValue) || scriptValue.number < 1 ||
        scriptValue.number > MaxScriptFrames) {
        out.problem = Texts::tr("var frames = %1, а нужно целое число от 1 до %2")
                          .arg(ValueText(scriptValue))
                          .arg(MaxScriptFrames);
        return out;
    }
    out.frames = static_cast<int>(scriptValue.number);
    return out;
}

} // namespace dover
