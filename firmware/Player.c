/* The player: plays one animation table exported by the editor from flash,
 * frame after frame at a fixed frame time, from the first frame again after
 * the last. PlayerTable.h is made by the build: it includes the exported .c
 * file as it is and names its array (PLAYER_ARRAY) and the frame time in
 * milliseconds (PLAYER_FRAME_MS). */
#include "CubeDisplay.h"
#include "PlayerTable.h"

#include <avr/interrupt.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

_Static_assert(sizeof(PLAYER_ARRAY) >= 8 && sizeof(PLAYER_ARRAY) % 8 == 0,
               "an exported table holds whole frames of 8 bytes");
_Static_assert(PLAYER_FRAME_MS >= 1 && PLAYER_FRAME_MS <= 30000, "the frame time is 1 to 30000 ms");

enum { FrameCount = sizeof(PLAYER_ARRAY) / 8 };

static void ShowFrame(uint16_t index) {
    uint8_t frame[8];
    for (uint8_t b = 0; b < 8; ++b) {
        frame[b] = pgm_read_byte(&PLAYER_ARRAY[8 * index + b]);
    }
    DisplayShow(frame);
}

int main(void) {
    DisplayStart();
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();

    uint16_t index = 0;
    uint16_t since = DisplayMillis();
    ShowFrame(index);
    for (;;) {
        /* Each frame's time counts from when the last one was due, not from
         * when it was noticed, so the animation keeps its pace. */
        if ((uint16_t)(DisplayMillis() - since) >= PLAYER_FRAME_MS) {
            since = (uint16_t)(since + PLAYER_FRAME_MS);
            index = index + 1 == FrameCount ? 0 : (uint16_t)(index + 1);
            ShowFrame(index);
        }
        sleep_mode(); /* until the timer's next millisecond */
    }
}
