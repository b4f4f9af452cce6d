/*
 * Turns an animation and a hardware profile into the three text files of an Arduino sketch, then
 * writes them to disk. MakeArduinoSketch cleans the name and checks the profile, the frame count
 * and the flash estimate. On success it fills the ArduinoSketch with NAME/NAME.ino (the fixed
 * player text with the name put in), NAME/wiring.h from WiringText and NAME/animation.h from
 * AnimationText; on failure only the name and a problem text are set. SaveArduinoSketch takes that
 * result and refuses one with a problem. Otherwise it either overwrites files in an existing NAME
 * folder or builds a new one in a temporary folder and renames it into place.
 */
#include "device/ArduinoSketch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <array>

namespace dover {

namespace {

// Gives the file's free functions tr() under the translation context dover::ArduinoSketch, so
// their messages are looked up under that name and not under Texts.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(dover::ArduinoSketch)
};

// The longest name SketchName returns. The cut comes after any "cube_" prefix, so a prefixed name
// is still at most 63 characters.
constexpr int MaxSketchName = 63;

// The player. @NAME@ is the sketch's name; the rest is the same for every
// cube: what differs lives in wiring.h and animation.h.
constexpr char InoText[] = R"(// @NAME@: a light animation for a 4x4x4 LED cube, made by dover444.
//
// Open this folder in the Arduino IDE, choose Tools > Board > Arduino Uno
// (or Nano) and upload. No libraries are needed.
//
// - @NAME@.ino: this file, which shows the frames on the cube;
// - wiring.h: which pin drives which layer and column (change it when you
//   wire your cube differently);
// - animation.h: the frames, and how long each one is shown.
//
// How the cube is lit: only one layer is ever switched on. A timer interrupt
// moves to the next layer every 250 microseconds, so the whole cube is drawn
// 1000 times a second and the eye sees all four layers at once. Before a
// layer is switched on, every layer is switched off and the columns are set
// for the new one, so no LED ever glows with another layer's pattern.

#include "wiring.h"
#include "animation.h"

// ---------------------------------------------------------------------------
// The display: runs by itself from timer 2's interrupt.
// ---------------------------------------------------------------------------

// Each layer's pin as its port register and bit, worked out once in
// setup(): digitalWrite() would be too slow for 4000 layer changes a second.
volatile uint8_t* layerPort[4];
uint8_t layerBit[4];

#if COLUMNS_ON_SHIFT_REGISTERS
volatile uint8_t* dataPort;
volatile uint8_t* clockPort;
volatile uint8_t* latchPort;
uint8_t dataBit, clockBit, latchBit;
// The column each output of the chain drives, or NO_COLUMN.
const uint8_t NO_COLUMN = 0xFF;
uint8_t outputColumn[8 * SHIFT_REGISTERS];
#else
volatile uint8_t* columnPort[16];
uint8_t columnBit[16];
#endif

// The frame to show from the next refresh on (written by loop()), and the
// one being drawn now (used by the interrupt alone): per layer, bit k lit
// means column k is on.
volatile uint16_t nextFrame[4];
volatile bool nextFrameWaiting = false;
uint16_t shownFrame[4];

uint8_t layerOn = 3;            // the layer switched on now: 0 = A (top)
volatile uint16_t refreshes = 0; // whole refreshes drawn: one a millisecond

void setPin(volatile uint8_t* port, uint8_t bit, bool high) {
  if (high) {
    *port |= bit;
  } else {
    *port &= ~bit;
  }
}

void allLayersOff() {
  for (uint8_t layer = 0; layer < 4; layer++) {
    setPin(layerPort[layer], layerBit[layer], LAYER_ON == LOW);
  }
}

#if COLUMNS_ON_SHIFT_REGISTERS
// Shifts a layer's columns into the chain, the last output first. The
// outputs keep showing the old columns until the latch pulse.
void shiftColumns(uint16_t columns) {
  for (uint8_t output = 8 * SHIFT_REGISTERS; output-- > 0;) {
    const uint8_t column = outputColumn[output];
    const bool lit = column != NO_COLUMN && ((columns >> column) & 1);
    setPin(dataPort, dataBit, lit == (COLUMN_ON == HIGH));
    setPin(clockPort, clockBit, true);
    setPin(clockPort, clockBit, false);
  }
}

void latchColumns() {
  setPin(latchPort, latchBit, true);
  setPin(latchPort, latchBit, false);
}
#else
void setColumns(uint16_t columns) {
  for (uint8_t column = 0; column < 16; column++) {
    const bool lit = (columns >> column) & 1;
    setPin(columnPort[column], columnBit[column], lit == (COLUMN_ON == HIGH));
  }
}
#endif

// One layer's turn, every 250 microseconds.
ISR(TIMER2_COMPA_vect) {
  const uint8_t layer = (layerOn + 1) & 3;
  allLayersOff();
#if COLUMNS_ON_SHIFT_REGISTERS
  latchColumns(); // the columns shifted in during the last turn appear
#else
  setColumns(shownFrame[layer]);
#endif
  setPin(layerPort[layer], layerBit[layer], LAYER_ON == HIGH);
  layerOn = layer;

  if (layer == 3) {
    // The last layer of this refresh is on: the next refresh may start with
    // a new frame, never one frame's layers mixed with another's.
    if (nextFrameWaiting) {
      for (uint8_t i = 0; i < 4; i++) {
        shownFrame[i] = nextFrame[i];
      }
      nextFrameWaiting = false;
    }
    refreshes++;
  }
#if COLUMNS_ON_SHIFT_REGISTERS
  shiftColumns(shownFrame[(layer + 1) & 3]); // ready for the next turn
#endif
}

// The level first, then the pin an output: it never drives the other level,
// not even for a moment.
void makeOutput(uint8_t pin, bool high, volatile uint8_t** port, uint8_t* bit) {
  digitalWrite(pin, high ? HIGH : LOW);
  pinMode(pin, OUTPUT);
  *port = portOutputRegister(digitalPinToPort(pin));
  *bit = digitalPinToBitMask(pin);
}

void startDisplay() {
  for (uint8_t layer = 0; layer < 4; layer++) {
    makeOutput(LAYER_PINS[layer], LAYER_ON == LOW, &layerPort[layer], &layerBit[layer]);
  }
#if COLUMNS_ON_SHIFT_REGISTERS
  makeOutput(DATA_PIN, false, &dataPort, &dataBit);
  makeOutput(CLOCK_PIN, false, &clockPort, &clockBit);
  makeOutput(LATCH_PIN, false, &latchPort, &latchBit);
  for (uint8_t output = 0; output < 8 * SHIFT_REGISTERS; output++) {
    outputColumn[output] = NO_COLUMN;
  }
  for (uint8_t column = 0; column < 16; column++) {
    outputColumn[COLUMN_OUTPUTS[column]] = column;
  }
  shiftColumns(0);
  latchColumns();
  shiftColumns(0); // layer A's columns, ready for the first turn
#else
  for (uint8_t column = 0; column < 16; column++) {
    makeOutput(COLUMN_PINS[column], COLUMN_ON == LOW, &columnPort[column], &columnBit[column]);
  }
#endif

  // Timer 2 counts in steps of 2 microseconds (16 MHz / 32) and interrupts
  // at every 125th: 250 microseconds a layer.
  noInterrupts();
  TCCR2A = 1 << WGM21; // clear on compare match
  TCCR2B = (1 << CS21) | (1 << CS20);
  OCR2A = 125 - 1;
  TCNT2 = 0;
  TIMSK2 = 1 << OCIE2A;
  interrupts();
}

// Shows a frame from the next refresh on.
void showFrame(const uint16_t layers[4]) {
  noInterrupts();
  for (uint8_t i = 0; i < 4; i++) {
    nextFrame[i] = layers[i];
  }
  nextFrameWaiting = true;
  interrupts();
}

// Milliseconds since startDisplay(), counted in whole refreshes.
uint16_t displayMillis() {
  noInterrupts();
  const uint16_t millis = refreshes;
  interrupts();
  return millis;
}

// ---------------------------------------------------------------------------
// The player: each frame of animation.h for its time, then from the start.
// ---------------------------------------------------------------------------

uint16_t frameIndex = 0;
uint16_t frameTime = 0;  // how long the frame shown now lasts, in ms
uint16_t frameStart = 0; // when it was due, in displayMillis()

// Shows frame `index` of the animation and returns its time.
uint16_t playFrame(uint16_t index) {
  uint16_t layers[4];
  for (uint8_t i = 0; i < 4; i++) {
    layers[i] = pgm_read_word(&ANIMATION[index].layers[i]);
  }
  showFrame(layers);
  return pgm_read_word(&ANIMATION[index].milliseconds);
}

void setup() {
  startDisplay();
  frameStart = displayMillis();
  frameTime = playFrame(0);
}

void loop() {
  // Each frame's time counts from when the last frame was due, not from when
  // loop() noticed, so the animation keeps its pace.
  if ((uint16_t)(displayMillis() - frameStart) >= frameTime) {
    frameStart += frameTime;
    frameIndex = frameIndex + 1 < FRAME_COUNT ? frameIndex + 1 : 0;
    frameTime = playFrame(frameIndex);
  }
}
)";

// The sketch name as bytes for the player text, encoded as UTF-8. Names from SketchName hold only
// ASCII letters, digits and '_', so each character becomes one byte.
QByteArray Latin(const QString& text) {
    return text.toUtf8();
}

QByteArray PinConstant(ArduinoPin pin) {
    // Pin numbers from 14 up are written as analog names counted from A0: 14 gives "A0" and 19
    // gives "A5", while 7 stays "7".
    return pin >= 14 ? "A" + QByteArray::number(pin - 14) : QByteArray::number(pin);
}

QByteArray Level(ActiveLevel level) {
    // The Arduino core's constant name for an active level: ActiveLevel::High gives "HIGH", and
    // any other value gives "LOW".
    return level == ActiveLevel::High ? "HIGH" : "LOW";
}

// "{2, 3, A0}": a C initialiser of numbers or pin names.
template <typename Items, typename Format> QByteArray List(const Items& items, Format format) {
    QByteArray text = "{";
    bool first = true;
    for (const auto& item : items) {
        // The `first` flag puts ", " only between items. For example, {2, 3, 14} formatted with
        // PinConstant gives "{2, 3, A0}", and no items give "{}".
        text += (first ? "" : ", ") + format(item);
        first = false;
    }
    return text + "}";
}

// A comment's text with nothing that could end the comment or the line.
QByteArray CommentSafe(const QString& text) {
    // Carriage returns and line feeds become spaces, so a file name put after // stays inside that
    // one-line comment; other characters pass unchanged as UTF-8.
    QByteArray bytes = text.toUtf8();
    bytes.replace('\n', ' ').replace('\r', ' ');
    return bytes;
}

// Builds wiring.h in this order: the profile file's name in the first comment line, then the layer
// pins and their active level, then either the chain's pins, register count and COLUMN_OUTPUTS or
// the sixteen COLUMN_PINS, and last the columns' active level. The COLUMNS_ON_SHIFT_REGISTERS
// value written here is what the player's #if branches test, so each branch reads the constants
// emitted beside it.
QByteArray WiringText(const HardwareProfile& profile, const QString& profileFile) {
    QByteArray text = "// How the cube is wired to the Arduino";
    // An empty profile file name ends the first line with a bare full stop; otherwise "cube.json",
    // for example, adds " (from cube.json).".
    text += profileFile.isEmpty() ? QByteArray(".") : " (from " + CommentSafe(profileFile) + ").";
    text += R"(
// Change these when your cube is wired differently, then upload again.
//
// Pins: 2 to 13 are D2 to D13, A0 to A5 the analog pins used as outputs.
// D0 and D1 are the serial line's: the sketch does not need it, so they may
// drive the cube too (unplug the cube while uploading if that fails).
#pragma once
#include <Arduino.h>

// The pins of the four layers, A (top) to D (bottom): each switches its
// layer's common line, usually through a transistor.
const uint8_t LAYER_PINS[4] = )";
    text += List(profile.layers, PinConstant) + ";\n";
    text += R"(// The level that switches a layer on: HIGH, or LOW (a PNP transistor, or a
// common-anode cube driven through one).
const uint8_t LAYER_ON = )" +
            Level(profile.layerActive) + ";\n\n";
    text += R"(// Column k is the LED at row r, column c of every layer, k = 4 * r + c:
// row 0 is the back row, column 0 the left one.
)";
    // With a chain, `profile.columns` holds register output numbers and is written as plain
    // numbers. Without one it holds Arduino pins and goes through PinConstant, so analog pins get
    // their A names.
    if (profile.shift) {
        const ShiftChain& chain = *profile.shift;
        text += R"(// 1: the columns are driven through a chain of 74HC595 shift registers
// (below); 0: each column has a pin of its own (list them in COLUMN_PINS).
#define COLUMNS_ON_SHIFT_REGISTERS 1

const uint8_t DATA_PIN = )" +
                PinConstant(chain.data) + R"(;  // SER (pin 14) of the register nearest the Arduino
const uint8_t CLOCK_PIN = )" +
                PinConstant(chain.clock) + R"(; // SRCLK (pin 11) of every register
const uint8_t LATCH_PIN = )" +
                PinConstant(chain.latch) + R"(; // RCLK (pin 12) of every register
const uint8_t SHIFT_REGISTERS = )" +
                QByteArray::number(chain.registers) +
                R"(; // in the chain, each fed from the last one's Q7'

// The output that drives column k: 0 to 7 are Q0 to Q7 of the register
// nearest the Arduino, 8 to 15 Q0 to Q7 of the next one, and so on.
const uint8_t COLUMN_OUTPUTS[16] = )";
        text +=
            List(profile.columns, [](std::uint8_t output) { return QByteArray::number(output); });
        text += ";\n";
    } else {
        text += R"(// 0: each column has a pin of its own (below); 1: the columns are driven
// through a chain of 74HC595 shift registers (give DATA_PIN, CLOCK_PIN,
// LATCH_PIN, SHIFT_REGISTERS and COLUMN_OUTPUTS instead).
#define COLUMNS_ON_SHIFT_REGISTERS 0

// The pin that drives column k.
const uint8_t COLUMN_PINS[16] = )";
        text += List(profile.columns, [](std::uint8_t pin) { return PinConstant(pin); });
        text += ";\n";
    }
    text += R"(
// The level that lights a column's LED: HIGH, or LOW (a common-anode cube,
// or columns through sinking drivers).
const uint8_t COLUMN_ON = )" +
            Level(profile.columnActive) + ";\n";
    return text;
}

// Gives four upper-case hex digits after 0x: 10 gives "0x000A" and 0x8001 gives "0x8001".
QByteArray Hex16(unsigned value) {
    return "0x" + QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// Builds animation.h from the first `count` frames and durations. It writes a header comment with
// the frame count and the sum of their durations, then the CubeFrame table one frame a line, then
// FRAME_COUNT, which the compiler works out from the table's size.
QByteArray AnimationText(const SketchInput& input, std::size_t count) {
    std::uint64_t total = 0;
    // Only the durations of frames that will be written count toward the round time.
    for (FrameDuration duration : input.durations.first(count)) {
        total += duration;
    }
    QByteArray text = "// The animation";
    text += input.animationFile.isEmpty() ? QByteArray()
                                          : " (from " + CommentSafe(input.animationFile) + ")";
    // One frame gives "1 frame, ", any other count the plural: three frames of 100 ms give "3
    // frames, 300 ms round.".
    text += ": " + QByteArray::number(count) + (count == 1 ? " frame, " : " frames, ") +
            QByteArray::number(total) + " ms round.\n";
    text += R"(//
// Each frame is the time it is shown, in milliseconds (1 to 65535), and its
// four layers, A (top) to D (bottom). In a layer, bit k lights column k
// (k = 4 * row + column; row 0 the back row, column 0 the left one): 0x0001
// is the back left LED, 0x8000 the front right one, 0xFFFF the whole layer.
// Add, remove or change frames as you like: the player counts them itself.
#pragma once
#include <Arduino.h>

struct CubeFrame {
  uint16_t milliseconds;
  uint16_t layers[4];
};

const CubeFrame ANIMATION[] PROGMEM = {
  //   ms    layer A  layer B  layer C  layer D
)";
    for (std::size_t i = 0; i < count; ++i) {
        // Each frame takes 8 bytes in `frames`, two per layer A to D, so frame i starts at byte 8
        // * i.
        const std::uint8_t* frame = input.frames.data() + 8 * i;
        // The duration is right-aligned in six characters under the table's ms heading, so a line
        // reads like "  {   100, {0x0001, 0x0000, 0x0000, 0x0000}}, // 1".
        QByteArray line = "  {" + QByteArray::number(input.durations[i]).rightJustified(6) + ", {";
        for (std::size_t layer = 0; layer < 4; ++layer) {
            // A layer's two bytes are read low byte first: bytes 0x01 and 0x80 give 0x8001, which
            // is the back left and front right LEDs of that layer.
            line += Hex16(frame[2 * layer] | unsigned{frame[2 * layer + 1]} << 8);
            line += layer < 3 ? ", " : "}},";
        }
        // The trailing comment numbers frames from 1, not 0.
        text += line + " // " + QByteArray::number(i + 1) + "\n";
    }
    text += R"(};

const uint16_t FRAME_COUNT = sizeof ANIMATION / sizeof ANIMATION[0];
)";
    return text;
}

} // namespace

// Examples: "my wave" gives "my_wave", "3d" gives "cube_3d", "_x" gives "cube__x" because '_' is
// no letter, and an empty text gives "cube".
QString SketchName(QStringView text) {
    QString name;
    // Works per code point, not per UTF-16 unit, so a character outside the BMP still yields a
    // single '_'.
    for (const char32_t c : text.toUcs4()) {
        const bool keep = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                          (c >= U'0' && c <= U'9') || c == U'_';
        name += keep ? QChar(char16_t(c)) : QChar(u'_');
    }
    if (name.isEmpty()) {
        return QStringLiteral("cube");
    }
    // Only ASCII letters, digits and '_' remain at this point, so isLetter() is true just for an
    // ASCII letter.
    if (!name.front().isLetter()) {
        name.prepend(QStringLiteral("cube_"));
    }
    return name.left(MaxSketchName);
}

// The result's `problem` is empty only when all three files were made. A failure returns no files,
// and for a bad profile or no frames also no flash figure.
ArduinoSketch MakeArduinoSketch(const SketchInput& input) {
    ArduinoSketch sketch;
    // The name is set before any check, so even a failed result carries it.
    sketch.name = SketchName(input.name);
    if (const ProfileRead check = CheckHardwareProfile(input.profile); !check) {
        sketch.problem = check.message();
        return sketch;
    }
    // Only frames that have both all 8 bytes and a duration are used: 20 bytes of frames and 5
    // durations give min(2, 5) = 2 frames, and the leftover bytes are ignored.
    const std::size_t count = std::min(input.frames.size() / 8, input.durations.size());
    if (count == 0) {
        sketch.problem = Texts::tr("в анимации нет кадров");
        return sketch;
    }
    // The estimate adds SketchFrameBytes per frame on top of SketchCodeBytes: 100 frames give 2048
    // + 10 * 100 = 3048 bytes. When Fits() says no, the message carries FlashUseText of that
    // figure.
    sketch.use.bytes = SketchCodeBytes + SketchFrameBytes * count;
    if (!sketch.use.Fits()) {
        sketch.problem =
            Texts::tr("анимация не помещается в память платы: %1").arg(FlashUseText(sketch.use));
        return sketch;
    }
    // QByteArray::replace swaps every @NAME@ in the player text, both the one in its first comment
    // line and the one in its file list.
    QByteArray ino = InoText;
    ino.replace("@NAME@", Latin(sketch.name));
    // Files go in the order .ino, wiring.h, animation.h, and each path starts with the sketch's
    // folder name. SaveArduinoSketch strips that first segment when it writes into a temporary
    // folder.
    sketch.files.push_back({sketch.name + u'/' + sketch.name + QStringLiteral(".ino"), ino});
    sketch.files.push_back(
        {sketch.name + QStringLiteral("/wiring.h"), WiringText(input.profile, input.profileFile)});
    sketch.files.push_back(
        {sketch.name + QStringLiteral("/animation.h"), AnimationText(input, count)});
    return sketch;
}

// True when any entry, file or folder, already has the sketch's name inside `folder`.
bool SketchExists(const ArduinoSketch& sketch, const QString& folder) {
    return QFileInfo::exists(QDir(folder).filePath(sketch.name));
}

namespace {

// QSaveFile writes to a temporary file, and only commit() puts it under `path`. A failed open, a
// short write or a failed commit therefore leaves any old file as it was. The failure text is the
// native path followed by the file's error string.
DeviceExpected<void> WriteWhole(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return DeviceFailure::Because(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return {};
}

} // namespace

DeviceExpected<void> SaveArduinoSketch(const ArduinoSketch& sketch, const QString& folder,
                                       bool replace) {
    // A sketch that could not be made fails with its own problem text. One with no files succeeds
    // without touching the disk.
    if (!sketch.Ok()) {
        return DeviceFailure::Because(sketch.problem);
    }
    if (sketch.files.empty()) {
        return {};
    }
    const QDir out(folder);
    const QString target = out.filePath(sketch.name);
    const QFileInfo existing(target);
    // isSymLink() also counts a link whose target is missing, for which exists() is false; such a
    // link then fails the isDir() test below.
    if (existing.exists() || existing.isSymLink()) {
        if (!replace) {
            return DeviceFailure::Because(
                Texts::tr("папка %1 уже есть").arg(QDir::toNativeSeparators(target)));
        }
        if (!existing.isDir()) {
            return DeviceFailure::Because(
                Texts::tr("%1 — файл, а не папка скетча").arg(QDir::toNativeSeparators(target)));
        }
        // These paths keep their NAME/ prefix, since they resolve against `folder` itself. Files
        // are overwritten one by one, so the first failure stops with earlier files already
        // replaced, and other files in the folder stay.
        for (const SketchFile& file : sketch.files) {
            if (DeviceExpected<void> written = WriteWhole(out.filePath(file.path), file.text);
                !written) {
                return written;
            }
        }
        return {};
    }
    // The parent folder is made, with any missing parents, only on this path.
    if (!out.exists() && !QDir().mkpath(folder)) {
        return DeviceFailure::Because(
            Texts::tr("не удалось создать папку %1").arg(QDir::toNativeSeparators(folder)));
    }
    // The temporary folder is made inside `folder` as ".NAME-" plus a random suffix, so the rename
    // below moves it within one folder.
    QTemporaryDir building(out.filePath(QStringLiteral(".%1-XXXXXX").arg(sketch.name)));
    if (!building.isValid()) {
        return DeviceFailure::Because(
            Texts::tr("не удалось создать папку в %1: %2")
                .arg(QDir::toNativeSeparators(folder), building.errorString()));
    }
    for (const SketchFile& file : sketch.files) {
        // section(u'/', 1) drops the leading NAME/: "wave/wave.ino" becomes "wave.ino".
        const QString inside = file.path.section(u'/', 1);
        // Returning on a failed write lets QTemporaryDir's destructor delete the half-built
        // folder, so nothing appears under NAME.
        if (DeviceExpected<void> written = WriteWhole(building.filePath(inside), file.text);
            !written) {
            return written;
        }
    }
    // A temporary folder is the owner's alone; a sketch folder is like any other.
    QFile::setPermissions(building.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther);
    // If the rename fails, the temporary folder is still set to be removed and is deleted on
    // return.
    if (!QDir().rename(building.path(), target)) {
        return DeviceFailure::Because(
            Texts::tr("не удалось переименовать папку в %1").arg(QDir::toNativeSeparators(target)));
    }
    // Auto-removal is turned off only after the rename succeeds, because the folder now lives
    // under the sketch's name.
    building.setAutoRemove(false);
    return {};
}

} // namespace dover
