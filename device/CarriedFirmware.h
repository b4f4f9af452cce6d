#pragma once

// The prebuilt firmware images this build carries: the bytes of the receiver
// and player as avr-gcc made them (flash from address 0), with today's wiring
// in their tables; empty when the program was built without the firmware.

#include "device/FirmwareImage.h"

#include <cstdint>
#include <span>

namespace dover {

std::span<const std::uint8_t> CarriedFirmware(FirmwareKind kind);

} // namespace dover
