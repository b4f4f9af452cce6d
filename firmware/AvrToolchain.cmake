# Cross-compiling for the AVR with Debian's gcc-avr, avr-libc and binutils-avr.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR avr)
find_program(CMAKE_C_COMPILER avr-gcc)
if(NOT CMAKE_C_COMPILER)
    message(FATAL_ERROR "avr-gcc not found: install gcc-avr, avr-libc and binutils-avr "
                        "(bash tools/setup.sh --tests does)")
endif()
# Compiler checks link a whole program, which needs -mmcu; a library will do.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
