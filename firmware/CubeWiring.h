#pragma once

/* How the cube is wired to the ATmega328P at 16 MHz (Arduino Uno or Nano),
 * and which output levels light an LED. Plain definitions without the AVR
 * headers: the simulator tests read this file too, so a cube wired the other
 * way round is changed here and nowhere else.
 *
 * Columns: two daisy-chained 74HC595 on the hardware SPI pins. Column
 * k = 4r + c of the layer being shown (row r from the back, column c from the
 * left) is output Qk of the chain: Q0-Q7 the first register, whose serial
 * input is MOSI, Q8-Q15 the second, fed from the first one's Q7'. The bytes
 * go out second register first, most significant bit first, so frame byte
 * 2L + 1 (rows 2-3 of layer L) ends in the second register and byte 2L
 * (rows 0-1) in the first.
 *
 *   PB3  D11  MOSI   SER of the first 595 (pin 14)
 *   PB5  D13  SCK    SRCLK of both (pin 11)
 *   PB2  D10  latch  RCLK of both (pin 12); its rising edge shows the columns
 *
 * Layers: A (top) to D (bottom) on PC0-PC3 (A0-A3), one pin each, switching
 * the layer's common line through a transistor. */

#define CUBE_MOSI_PIN 3   /* of port B */
#define CUBE_SCK_PIN 5    /* of port B */
#define CUBE_LATCH_PIN 2  /* of port B; also the SPI's SS, which must be an output */
#define CUBE_LAYER_PIN0 0 /* of port C: layer A; B, C and D on the next three pins */

/* The level of an output that switches its layer on (1 = high), and of a
 * column output that lights its LED. */
#define CUBE_LAYER_ON_LEVEL 1
#define CUBE_COLUMN_ON_LEVEL 1

/* Each layer is shown for one period of the multiplexing timer; four periods
 * refresh the whole cube (1 ms: 250 refreshes a second). */
#define CUBE_LAYER_MICROSECONDS 1000
