#pragma once

/* How the cube is wired when nobody said otherwise: the wiring the receiver
 * and player images carry as built, which the editor replaces with the user's
 * hardware profile (device/FirmwareTable.h) before writing an image. Plain
 * definitions without the AVR headers.
 *
 * Columns: two daisy-chained 74HC595 on the SPI pins, driven bit by bit.
 * Column k = 4r + c of the layer being shown (row r from the back, column c
 * from the left) is output Qk of the chain: Q0-Q7 the first register, whose
 * serial input is D11, Q8-Q15 the second, fed from the first one's Q7'. The
 * last bit shifted before the latch lands on Q0.
 *
 *   D11  PB3  SER of the first 595 (pin 14)
 *   D13  PB5  SRCLK of both (pin 11)
 *   D10  PB2  RCLK of both (pin 12); its rising edge shows the columns
 *
 * Layers: A (top) to D (bottom) on A0-A3 (PC0-PC3), one pin each, switching
 * the layer's common line through a transistor. Both active high.
 *
 * Pins are Arduino pin numbers: 0-13 D0-D13, 14-19 A0-A5. */

#define CUBE_DEFAULT_DATA 11
#define CUBE_DEFAULT_CLOCK 13
#define CUBE_DEFAULT_LATCH 10
#define CUBE_DEFAULT_LAYER0 14 /* A0: layer A; B, C and D on A1-A3 */

/* Each layer is shown for a quarter of a millisecond: the whole cube is
 * refreshed every millisecond, 1000 times a second, so a frame is shown for
 * its duration to the millisecond. */
#define CUBE_LAYER_MICROSECONDS 250
