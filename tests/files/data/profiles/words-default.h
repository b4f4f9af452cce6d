#pragma once
// Written by dover444, profile words, options: none
// effect_wave: 3 frames of a 4x4x4 LED cube, four 16-bit layer words a frame.
// Layers A (top) to D (bottom), one word each.
// LED (row r, column c) is bit 4r+c of its layer's word, bit 0 the least significant; 1 = lit.
#include <stdint.h>
#include <avr/pgmspace.h>

const uint16_t effect_wave_count = 3;
const uint16_t effect_wave[][4] PROGMEM = {
    {0xFFFF, 0x0000, 0x0000, 0x0000},
    {0x0000, 0x0000, 0x000A, 0xFFFF},
    {0x0001, 0x0000, 0x0000, 0x8000},
};
