#pragma once

/* The UART at CUBE_BAUD (8N1): what comes in is kept in a small buffer by
 * the receive interrupt; text goes out from flash, a character per interrupt,
 * so nothing waits for the line. */

#include <stdint.h>

enum {
    SerialNothing = -1, /* no byte waiting */
    SerialLost = -2     /* bytes were lost (framing error, overrun, full buffer) */
};

void SerialStart(void);

/* The next byte received (0-255), or SerialNothing, or SerialLost once after
 * bytes were lost; the bytes that were still waiting then are gone too. */
int16_t SerialRead(void);

/* Whether a byte or a loss is waiting to be read. */
uint8_t SerialWaiting(void);

/* Starts sending a NUL-terminated text held in flash. Returns 0, sending
 * nothing, while an earlier text is still going out. */
uint8_t SerialSendText(const char* flashText);
