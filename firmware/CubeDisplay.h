#pragma once

/* Shows frames on the cube: the layers in turn from a timer interrupt, the
 * columns on pins or through a chain of 74HC595, as the wiring table in
 * flash says (WiringTable, device/FirmwareTable.h). */

#include "device/FirmwareTable.h"

#include <avr/pgmspace.h>
#include <stdint.h>

/* The wiring, in flash at a place the editor finds by its marker. */
extern const CubeTable WiringTable PROGMEM;

/* Sets up the pins and the timer from WiringTable, with every LED dark.
 * Interrupts must be enabled afterwards for the cube to be refreshed. */
void DisplayStart(void);

/* Shows an 8-byte frame (LED n is bit n mod 8 of byte n div 8) from the next
 * whole refresh on, so no refresh mixes two frames. A newer frame given
 * before then replaces it. */
void DisplayShow(const uint8_t frame[8]);

/* Milliseconds (whole refreshes) since DisplayStart; wraps at 65536, so
 * compare differences. */
uint16_t DisplayMillis(void);
