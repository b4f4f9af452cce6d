#pragma once

/* Shows frames on the cube: the layers in turn from a timer interrupt, the
 * columns through the two 74HC595 (see CubeWiring.h). */

#include <stdint.h>

/* Sets up the pins, the SPI and the timer, with every LED dark. Interrupts
 * must be enabled afterwards for the cube to be refreshed. */
void DisplayStart(void);

/* Shows an 8-byte frame (LED n is bit n mod 8 of byte n div 8) from the next
 * whole refresh on, so no refresh mixes two frames. A newer frame given
 * before then replaces it. */
void DisplayShow(const uint8_t frame[8]);

/* Milliseconds since DisplayStart, counted by the multiplexing timer; wraps
 * at 65536, so compare differences. */
uint16_t DisplayMillis(void);
