// Any bytes as a hardware profile (*.cube.json): the reader never crashes and
// either names a field and what is wrong with it, or gives a profile that
// passes the checks on its own, whose pins are all known and used once, and
// that reads back the same once written.
#include "device/HardwareProfile.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>

using namespace dover;
using dover::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ProfileRead read = ReadHardwareProfile(bytes);
    if (!read) {
        Require(!read.failure().reason.isEmpty(), "a refused profile says what is wrong");
        return 0;
    }
    Require(read.message().isEmpty(), "a profile read has no problem");
    const HardwareProfile& profile = *read;
    Require(static_cast<bool>(CheckHardwareProfile(profile)), "the checks agree with the reader");
    unsigned used = 0;
    auto use = [&](int pin) {
        Require(pin >= 0 && pin < ArduinoPinCount, "every pin is a known one");
        Require((used & (1u << pin)) == 0, "no pin is used twice");
        used |= 1u << pin;
    };
    for (ArduinoPin pin : profile.layers) {
        use(pin);
    }
    if (profile.shift) {
        use(profile.shift->data);
        use(profile.shift->clock);
        use(profile.shift->latch);
        unsigned outputs = 0;
        for (std::uint8_t output : profile.columns) {
            Require(output < 8 * profile.shift->registers, "every output is in the chain");
            Require((outputs & (1u << output)) == 0, "no output is used twice");
            outputs |= 1u << output;
        }
    } else {
        for (std::uint8_t pin : profile.columns) {
            use(pin);
        }
    }
    const ProfileRead again = ReadHardwareProfile(WriteHardwareProfile(profile));
    Require(again && *again == profile, "a profile written reads back the same");
    return 0;
}
