/* The player: plays the animation the editor wrote into the image's flash
 * (WiringTable names where it lies, how many frames, plain or packed), each
 * frame for its own duration, from the first frame again after the last. */
#include "CubeDisplay.h"
#include "device/FramePacking.h"

#include <avr/interrupt.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

static uint8_t ReadFlash(uint16_t address) {
    return pgm_read_byte(address);
}

static uint16_t ReadWord(uint16_t address) {
    return (uint16_t)(pgm_read_byte(address) | (uint16_t)pgm_read_byte(address + 1) << 8);
}

static CubeUnpacker Unpacker;
static uint16_t Animation; /* its flash address */
static uint8_t Packed;

/* Frame `index` (0 starts over) into `frame`; returns its duration. */
static uint16_t NextFrame(uint16_t index, uint8_t frame[8]) {
    if (Packed) {
        if (index == 0) {
            CubeUnpackStart(&Unpacker, Animation);
        }
        uint16_t duration;
        CubeUnpackNext(&Unpacker, ReadFlash, frame, &duration);
        return duration;
    }
    const uint16_t at = (uint16_t)(Animation + 10u * index);
    for (uint8_t b = 0; b < 8; ++b) {
        frame[b] = pgm_read_byte(at + 2u + b);
    }
    return ReadWord(at);
}

int main(void) {
    DisplayStart();
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();

    const uint16_t frames = ReadWord((uint16_t)(uintptr_t)WiringTable.frames);
    Animation = ReadWord((uint16_t)(uintptr_t)WiringTable.animation);
    Packed = pgm_read_byte(&WiringTable.encoding) == CubePackedFrames;
    if (frames == 0) {
        for (;;) {
            sleep_mode(); /* nothing to play: the cube stays dark */
        }
    }

    uint8_t frame[8];
    uint16_t index = 0;
    uint16_t duration = NextFrame(index, frame);
    uint16_t since = DisplayMillis();
    DisplayShow(frame);
    for (;;) {
        /* Each frame's time counts from when the last one was due, not from
         * when it was noticed, so the animation keeps its pace. */
        if ((uint16_t)(DisplayMillis() - since) >= duration) {
            since = (uint16_t)(since + duration);
            index = index + 1 == frames ? 0 : (uint16_t)(index + 1);
            duration = NextFrame(index, frame);
            DisplayShow(frame);
        }
        sleep_mode(); /* until the timer's next interrupt */
    }
}
