# cmake -DELF=... -DHEX=... -DOBJCOPY=... -P OptibootFits.cmake
# Writes the bootloader's Intel HEX, and fails when its code does not fit the
# 512-byte boot section (0x7E00 up to the version word at 0x7FFE).
execute_process(COMMAND ${OBJCOPY} -O ihex -j .text -j .version
    --set-section-flags .version=alloc,load ${ELF} ${HEX}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "avr-objcopy failed on ${ELF}")
endif()
# Without the start address record (type 03), which an AVR has no use for
# and simavr's reader refuses.
# (file(READ), as file(STRINGS) would turn the HEX into its bytes.)
file(READ ${HEX} records)
string(REGEX REPLACE ":04000003[0-9A-F]*\r?\n" "" records "${records}")
file(WRITE ${HEX} "${records}")
execute_process(COMMAND ${OBJCOPY} -O binary -j .text ${ELF} ${HEX}.text.bin
    RESULT_VARIABLE failed)
file(SIZE ${HEX}.text.bin size)
file(REMOVE ${HEX}.text.bin)
if(failed OR size GREATER 510)
    file(REMOVE ${HEX})
    message(FATAL_ERROR "optiboot takes ${size} bytes: more than the 510 before its version word")
endif()
message(STATUS "optiboot: ${size} bytes of the 512-byte boot section")
