#include "CubeSerial.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <util/atomic.h>

#ifndef CUBE_BAUD
#define CUBE_BAUD 115200UL
#endif

/* Double speed: 115200 baud is 2.1 % off at 16 MHz, 3.5 % at normal speed. */
#define CUBE_UBRR ((F_CPU + 4UL * CUBE_BAUD) / (8UL * CUBE_BAUD) - 1UL)
#define CUBE_BAUD_MADE (F_CPU / (8UL * (CUBE_UBRR + 1UL)))
#if CUBE_UBRR > 4095
#error "CUBE_BAUD is too slow for the UART"
#elif (CUBE_BAUD_MADE > CUBE_BAUD ? CUBE_BAUD_MADE - CUBE_BAUD : CUBE_BAUD - CUBE_BAUD_MADE) *     \
        40UL >                                                                                     \
    CUBE_BAUD
#error "CUBE_BAUD cannot be made within 2.5 % at 16 MHz"
#endif

enum { BufferSize = 64 }; /* a power of two */

static volatile uint8_t Buffer[BufferSize];
static volatile uint8_t Head; /* next to write (receive interrupt) */
static volatile uint8_t Tail; /* next to read */
static volatile uint8_t Lost;
static const char* volatile Sending; /* in flash; 0 when idle */

ISR(USART_RX_vect) {
    const uint8_t status = UCSR0A;
    const uint8_t byte = UDR0;
    const uint8_t next = (uint8_t)((Head + 1) & (BufferSize - 1));
    if ((status & ((1 << FE0) | (1 << DOR0))) || next == Tail) {
        Lost = 1;
        Head = Tail;
        return;
    }
    Buffer[Head] = byte;
    Head = next;
}

ISR(USART_UDRE_vect) {
    const char c = (char)pgm_read_byte(Sending);
    if (c == 0) {
        UCSR0B &= (uint8_t) ~(1 << UDRIE0);
        Sending = 0;
        return;
    }
    UDR0 = (uint8_t)c;
    ++Sending;
}

void SerialStart(void) {
    UCSR0A = 1 << U2X0; /* before the rate, which simavr reads as it is written */
    UBRR0 = CUBE_UBRR;
    UCSR0C = (1 << UCSZ01) | (1 << UCSZ00); /* 8 data bits, no parity, 1 stop bit */
    UCSR0B = (1 << RXEN0) | (1 << TXEN0) | (1 << RXCIE0);
}

int16_t SerialRead(void) {
    int16_t result = SerialNothing;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        if (Lost) {
            Lost = 0;
            result = SerialLost;
        } else if (Tail != Head) {
            result = Buffer[Tail];
            Tail = (uint8_t)((Tail + 1) & (BufferSize - 1));
        }
    }
    return result;
}

uint8_t SerialWaiting(void) {
    return Lost || Tail != Head;
}

uint8_t SerialSendText(const char* flashText) {
    uint8_t started = 0;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        if (!Sending) {
            Sending = flashText;
            UCSR0B |= 1 << UDRIE0;
            started = 1;
        }
    }
    return started;
}
