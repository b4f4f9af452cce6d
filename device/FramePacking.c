/*
 * Decodes the packed animation table one frame at a time, undoing PackedFrameTable.
 * CubeUnpackStart must come first to zero the state and set the read address. Each CubeUnpackNext
 * then reads bytes through the caller's read function and builds the next frame and duration from
 * a ring of recent frames. It pushes the result into that ring.
 */
#include "device/FramePacking.h"

/* Zeroing makes every remembered frame dark with duration 0, matching the encoder's frames before
   the first. */
void CubeUnpackStart(CubeUnpacker* unpacker, uint16_t address) {
    uint8_t* bytes = (uint8_t*)unpacker;
    for (uint16_t i = 0; i < sizeof *unpacker; ++i) {
        bytes[i] = 0;
    }
    unpacker->at = address;
}

static uint8_t SlotBack(const CubeUnpacker* unpacker, uint8_t back) {
    /* Back 1 gives newest itself, the previous frame. The mask wraps within the ring: newest 0
       with back 2 gives the last slot. */
    return (uint8_t)((unpacker->newest + 1u - back) & (CubeHistoryFrames - 1u));
}

void CubeUnpackNext(CubeUnpacker* unpacker, CubeByteReader read, uint8_t frame[8],
                    uint16_t* duration) {
    uint8_t record = 0;
    /* A new record is read only when no run is pending. A run record's low 7 bits plus 2 give its
       length, and the next byte gives its distance. */
    if (unpacker->runLeft == 0) {
        record = read(unpacker->at++);
        if (record & CubeRecordRun) {
            unpacker->runLeft = (uint8_t)((record & 0x7F) + 2);
            unpacker->runBack = read(unpacker->at++);
        }
    }
    uint8_t from;
    uint16_t time;
    /* A run copies the frame runBack slots back with its own duration. A single record keeps the
       previous frame's duration unless it carries one. */
    if (unpacker->runLeft != 0) {
        --unpacker->runLeft;
        from = SlotBack(unpacker, unpacker->runBack);
        time = unpacker->durations[from];
    } else {
        from = SlotBack(unpacker, (uint8_t)((record & 0x0F) + 1));
        time = unpacker->durations[unpacker->newest];
    }
    for (uint8_t b = 0; b < 8; ++b) {
        frame[b] = unpacker->frames[from][b];
    }
    /* During a run's later frames record stays 0, so no flag applies. */
    if (!(record & CubeRecordRun)) {
        if (record & CubeRecordDown) {
            /* Runs from the top down so each source byte is read before it is overwritten. */
            for (uint8_t b = 7; b >= 2; --b) {
                frame[b] = frame[b - 2];
            }
            frame[0] = 0;
            frame[1] = 0;
        }
        if (record & CubeRecordDuration) {
            time = read(unpacker->at++);
            time = (uint16_t)(time | (uint16_t)read(unpacker->at++) << 8);
        }
        if (record & CubeRecordChanges) {
            const uint8_t mask = read(unpacker->at++);
            for (uint8_t b = 0; b < 8; ++b) {
                if (mask & (1u << b)) {
                    frame[b] ^= read(unpacker->at++);
                }
            }
        }
    }
    /* The new frame goes into the ring so later records can refer back to it. */
    unpacker->newest = (uint8_t)((unpacker->newest + 1u) & (CubeHistoryFrames - 1u));
    for (uint8_t b = 0; b < 8; ++b) {
        unpacker->frames[unpacker->newest][b] = frame[b];
    }
    unpacker->durations[unpacker->newest] = time;
    *duration = time;
}
