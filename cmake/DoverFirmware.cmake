# Whether the cube firmware (firmware/, C for avr-gcc) is built and tested in
# the simulator. DOVER_FIRMWARE is ON (the test command: avr-gcc and simavr are
# required), OFF, or AUTO (built when both are found, else skipped with a
# note, so the editor alone builds without them). Sets DOVER_WITH_FIRMWARE
# and, when set, the imported target Simavr::Simavr.
set(DOVER_FIRMWARE AUTO CACHE STRING
    "Build the cube firmware and its simulator tests: ON, OFF or AUTO")
set_property(CACHE DOVER_FIRMWARE PROPERTY STRINGS ON OFF AUTO)

set(DOVER_WITH_FIRMWARE OFF)
if(NOT DOVER_FIRMWARE STREQUAL "OFF")
    find_program(DOVER_AVR_GCC avr-gcc)
    find_path(DOVER_SIMAVR_INCLUDE sim_avr.h PATH_SUFFIXES simavr)
    find_library(DOVER_SIMAVR_LIBRARY simavr)
    set(missing)
    if(NOT DOVER_AVR_GCC)
        list(APPEND missing "avr-gcc (gcc-avr, avr-libc, binutils-avr)")
    endif()
    if(NOT DOVER_SIMAVR_INCLUDE OR NOT DOVER_SIMAVR_LIBRARY)
        list(APPEND missing "simavr (libsimavr-dev)")
    endif()
    if(missing)
        list(JOIN missing " and " missing)
        if(DOVER_FIRMWARE STREQUAL "ON")
            message(FATAL_ERROR "DOVER_FIRMWARE is ON but ${missing} is missing: "
                                "bash tools/setup.sh --tests installs it")
        endif()
        message(STATUS "Cube firmware and its simulator tests skipped: no ${missing} "
                       "(bash tools/setup.sh --tests installs it)")
    else()
        set(DOVER_WITH_FIRMWARE ON)
        add_library(Simavr::Simavr UNKNOWN IMPORTED)
        set_target_properties(Simavr::Simavr PROPERTIES
            IMPORTED_LOCATION ${DOVER_SIMAVR_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${DOVER_SIMAVR_INCLUDE})
    endif()
endif()
