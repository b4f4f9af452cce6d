#pragma once
// Written by dover444, profile h, options: durations
// effect_wave: 3 frames of a 4x4x4 LED cube, 8 bytes a frame.
// Layers A (top) to D (bottom), two bytes each: rows 0-1, then rows 2-3.
// LED (row r, column c) is bit 4(r mod 2)+c of its byte, bit 0 the least significant; 1 = lit.
// effect_wave_ms: how long each frame is shown, in milliseconds.
#include <stdint.h>
#include <avr/pgmspace.h>

const uint16_t effect_wave_count = 3;
const uint8_t effect_wave[][8] PROGMEM = {
    {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF},
    {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
};
const uint16_t effect_wave_ms[] PROGMEM = {
    100, 250, 65535,
};
