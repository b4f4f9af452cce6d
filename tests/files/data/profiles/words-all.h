#pragma once
// Written by dover444, profile words, options: msb d-first active-low durations
// effect_wave: 3 frames of a 4x4x4 LED cube, four 16-bit layer words a frame.
// Layers D (bottom) to A (top), one word each.
// LED (row r, column c) is bit 15-(4r+c) of its layer's word, bit 0 the least significant; 0 = lit (active low).
// effect_wave_ms: how long each frame is shown, in milliseconds.
#include <stdint.h>
#include <avr/pgmspace.h>

const uint16_t effect_wave_count = 3;
const uint16_t effect_wave[][4] PROGMEM = {
    {0xFFFF, 0xFFFF, 0xFFFF, 0x0000},
    {0x0000, 0xAFFF, 0xFFFF, 0xFFFF},
    {0xFFFE, 0xFFFF, 0xFFFF, 0x7FFF},
};
const uint16_t effect_wave_ms[] PROGMEM = {
    100, 250, 65535,
};
