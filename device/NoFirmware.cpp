// The program built without the firmware (no avr-gcc): no images to carry.
#include "device/CarriedFirmware.h"

namespace dover {

std::span<const std::uint8_t> CarriedFirmware(FirmwareKind) {
    return {};
}

} // namespace dover
