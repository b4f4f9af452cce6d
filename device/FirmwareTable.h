#pragma once

/* The table in the flash of the receiver and player images that says how the
 * cube is wired and, for the player, where its animation lies. The firmware
 * (avr-gcc) holds one with today's wiring; the editor finds it by its marker
 * in a prebuilt image and writes the user's profile over it, so no compiler is
 * needed. Plain C, the same bytes on both sides: every field is a byte, or a
 * 16-bit number low byte first.
 *
 * Pins are Arduino pin numbers: 0-7 D0-D7 (PD0-PD7), 8-13 D8-D13 (PB0-PB5),
 * 14-19 A0-A5 (PC0-PC5). */

#include <stdint.h>

#define CUBE_TABLE_MARKER "D444WIRE"
enum { CubeTableMarkerBytes = 8 };

enum CubeEncoding {
    CubePlainFrames = 0,  /* per frame: duration (2 bytes), then the 8 frame bytes */
    CubePackedFrames = 1, /* see device/FramePacking.h */
};

typedef struct CubeTable {
    char marker[CubeTableMarkerBytes]; /* CUBE_TABLE_MARKER, no terminating NUL */
    uint8_t layers[4];                 /* the pins of layers A (top) to D */
    uint8_t layerOn;                   /* the level that switches a layer on: 1 high, 0 low */
    uint8_t columnOn;                  /* the level that lights a column's LED */
    uint8_t registers;                 /* 0: columns on pins; else 74HC595 in the chain */
    uint8_t data, clock, latch;        /* the chain's pins */
    uint8_t columns[16];               /* pin, or chain output (0 = Q0 nearest the board) */
    uint8_t encoding;                  /* the player's animation: CubeEncoding */
    uint8_t animation[2];              /* its flash address */
    uint8_t frames[2];                 /* its frame count; 0: none (the cube stays dark) */
    uint8_t packedBytes[2];            /* its size in bytes */
} CubeTable;

enum { CubeTableBytes = 8 + 4 + 2 + 4 + 16 + 1 + 2 + 2 + 2 };
