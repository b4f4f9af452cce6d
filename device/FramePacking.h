#pragma once

/* The player's packed animation table and its decoder, in C: the player
 * firmware (avr-gcc) decodes it from flash, the editor's tests from memory.
 *
 * The table is a run of records, each giving one or more frames with their
 * durations. The decoder keeps the last CubeHistoryFrames frames; before the
 * first frame they are all dark with duration 0.
 *
 *   0xxxxxxx  one frame: the frame d = (bits 0-3) + 1 back (1 = the previous),
 *             when bit 4 is set moved down a layer (each layer's two bytes
 *             into the layer below, the top layer dark: rain, falling text);
 *             then, when bit 6 is set, its new duration (2 bytes, low first),
 *             else the previous frame's; then, when bit 5 is set, a mask byte
 *             and for each of its set bits b (from bit 0 up) a byte XORed into
 *             frame byte b.
 *   1nnnnnnn  n + 2 frames, each a copy (with its duration) of the frame
 *             d back, d the next byte (1 to CubeHistoryFrames): LZ77 over
 *             whole frames, so a distance shorter than the run repeats it.
 *
 * Each frame costs the decoder a few dozen instructions at most. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CubeHistoryFrames = 64, /* a power of two */
    CubeReferenceFrames = 16,
    CubeLongestRun = 129,
    CubeRecordRun = 0x80,
    CubeRecordDuration = 0x40,
    CubeRecordChanges = 0x20,
    CubeRecordDown = 0x10,
};

typedef uint8_t (*CubeByteReader)(uint16_t address);

typedef struct CubeUnpacker {
    uint8_t frames[CubeHistoryFrames][8];
    uint16_t durations[CubeHistoryFrames];
    uint16_t at;     /* the next record's address */
    uint8_t newest;  /* the slot of the frame given last */
    uint8_t runLeft; /* frames still to copy of a run */
    uint8_t runBack; /* their distance */
} CubeUnpacker;

/* Starts decoding the table at `address`. */
void CubeUnpackStart(CubeUnpacker* unpacker, uint16_t address);

/* The next frame and its duration (ms). */
void CubeUnpackNext(CubeUnpacker* unpacker, CubeByteReader read, uint8_t frame[8],
                    uint16_t* duration);

#ifdef __cplusplus
}
#endif
