/* The receiver: shows on the cube every frame the editor sends over the
 * serial line, and answers HELLO with its banner (also sent once after every
 * reset). Until the first frame arrives it plays a short demo, so a cube that
 * has just been powered shows that it works. */
#include "CubeDisplay.h"
#include "CubeSerial.h"
#include "device/CubeCodec.h"

#include <avr/interrupt.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

#ifndef CUBE_DEMO
#define CUBE_DEMO 1
#endif

_Static_assert(CubeProtocolVersion == 1, "the banner names the protocol version");
static const char Banner[] PROGMEM = "D444 1 receiver\n";

enum { DemoSteps = 12, DemoMillis = 150 };

/* Step s of the demo: a plane of 16 LEDs sweeping down through the layers,
 * then from the back row to the front, then from the left column to the right. */
static void DemoFrame(uint8_t step, uint8_t frame[8]) {
    const uint8_t at = step & 3;
    for (uint8_t layer = 0; layer < 4; ++layer) {
        uint16_t word = 0; /* bit 4r + c */
        if (step < 4) {
            word = layer == at ? 0xFFFF : 0;
        } else if (step < 8) {
            word = (uint16_t)(0x000F << (4 * at));
        } else {
            word = (uint16_t)(0x1111 << at);
        }
        frame[2 * layer] = (uint8_t)word;
        frame[2 * layer + 1] = (uint8_t)(word >> 8);
    }
}

/* Sleeps until the next interrupt (the timer's comes every millisecond)
 * unless a byte is waiting. With interrupts off between the check and the
 * sleep, a byte that arrives in between still wakes it: the instruction after
 * sei always runs before an interrupt is taken. */
static void SleepUnlessReceived(void) {
    cli();
    if (!SerialWaiting()) {
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
    sei();
}

int main(void) {
    DisplayStart();
    SerialStart();
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();

    CubeDecoder decoder;
    CubeDecoderReset(&decoder);
    uint8_t bannerWanted = 1;
    uint8_t demo = CUBE_DEMO;
    uint8_t demoStep = 0;
    uint16_t demoSince = DisplayMillis();
    uint8_t frame[8];
    if (demo) {
        DemoFrame(demoStep, frame);
        DisplayShow(frame);
    }

    for (;;) {
        const int16_t byte = SerialRead();
        if (byte == SerialLost) {
            CubeDecoderReset(&decoder);
        } else if (byte >= 0) {
            switch (CubeDecoderFeed(&decoder, (uint8_t)byte)) {
            case CubeShow:
                demo = 0;
                DisplayShow(decoder.frame);
                break;
            case CubeHello:
                bannerWanted = 1;
                break;
            case CubeNothing:
                break;
            }
        }
        if (bannerWanted && SerialSendText(Banner)) {
            bannerWanted = 0;
        }
        if (demo && (uint16_t)(DisplayMillis() - demoSince) >= DemoMillis) {
            demoSince = (uint16_t)(demoSince + DemoMillis);
            demoStep = (uint8_t)((demoStep + 1) % DemoSteps);
            DemoFrame(demoStep, frame);
            DisplayShow(frame);
        }
        SleepUnlessReceived();
    }
}
