# cmake -DRECEIVER=<receiver.bin> -DPLAYER=<player.bin> -DOUTPUT=<source> -P EmbedFirmware.cmake
# Writes a C++ source that holds the two prebuilt firmware images' bytes (see
# CarriedFirmware.h). Runs whenever the firmware is rebuilt.
function(hex_body file variable size_variable)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
           "\\1\n" body "${body}")
    set(${variable} "${body}" PARENT_SCOPE)
    set(${size_variable} ${size} PARENT_SCOPE)
endfunction()
hex_body("${RECEIVER}" receiver receiver_size)
hex_body("${PLAYER}" player player_size)

file(WRITE "${OUTPUT}.new" "// Generated from the firmware's receiver.bin and player.bin by EmbedFirmware.cmake; do not edit.
#include \"device/CarriedFirmware.h\"

namespace {
const std::uint8_t Receiver[${receiver_size}] = {
${receiver}};
const std::uint8_t Player[${player_size}] = {
${player}};
} // namespace

namespace dover {

std::span<const std::uint8_t> CarriedFirmware(FirmwareKind kind) {
    return kind == FirmwareKind::Receiver ? std::span<const std::uint8_t>(Receiver)
                                          : std::span<const std::uint8_t>(Player);
}

} // namespace dover
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
