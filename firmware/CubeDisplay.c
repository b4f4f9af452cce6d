#include "CubeDisplay.h"

#include "CubeWiring.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

#if CUBE_LAYER_MICROSECONDS % 4 != 0 || CUBE_LAYER_MICROSECONDS > 1024
#error "the timer counts 4 us steps, up to 256 of them"
#endif

enum {
    LayerMask = 0x0F << CUBE_LAYER_PIN0,
    LayersOff = CUBE_LAYER_ON_LEVEL ? 0 : LayerMask,
    TimerSteps = CUBE_LAYER_MICROSECONDS / 4 /* at 16 MHz / 64 */
};

static volatile uint8_t Pending[8]; /* the frame for the next refresh */
static volatile uint8_t PendingNew; /* Pending holds a frame not shown yet */
static uint8_t Shown[8];            /* the frame of this refresh (timer only) */
static uint8_t Layer;               /* the layer on now (timer only) */
static uint16_t Microseconds;       /* past the last whole millisecond (timer only) */
static volatile uint16_t Millis;

static void SendColumns(uint8_t columns) {
    SPDR = CUBE_COLUMN_ON_LEVEL ? columns : (uint8_t)~columns;
    while (!(SPSR & (1 << SPIF))) {
    }
}

static void LatchColumns(void) {
    PORTB |= 1 << CUBE_LATCH_PIN;
    PORTB &= (uint8_t) ~(1 << CUBE_LATCH_PIN);
}

static void SetLayers(uint8_t on) {
    PORTC = (uint8_t)((PORTC & ~LayerMask) | (LayersOff ^ on));
}

/* One layer's turn. The columns change only while every layer is off, so no
 * LED of one layer lights with another layer's columns. */
ISR(TIMER0_COMPA_vect) {
    SetLayers(0);
    Layer = (uint8_t)((Layer + 1) & 3);
    if (Layer == 0 && PendingNew) {
        for (uint8_t b = 0; b < 8; ++b) {
            Shown[b] = Pending[b];
        }
        PendingNew = 0;
    }
    SendColumns(Shown[2 * Layer + 1]);
    SendColumns(Shown[2 * Layer]);
    LatchColumns();
    SetLayers((uint8_t)(1 << (CUBE_LAYER_PIN0 + Layer)));

    uint16_t us = (uint16_t)(Microseconds + CUBE_LAYER_MICROSECONDS);
    while (us >= 1000) {
        us = (uint16_t)(us - 1000);
        ++Millis;
    }
    Microseconds = us;
}

void DisplayStart(void) {
    SetLayers(0);
    DDRC |= LayerMask;
    PORTB &= (uint8_t) ~(1 << CUBE_LATCH_PIN);
    DDRB |= (1 << CUBE_MOSI_PIN) | (1 << CUBE_SCK_PIN) | (1 << CUBE_LATCH_PIN);
    /* SPI master, mode 0 (the 595 shifts on the rising clock), MSB first, 8 MHz. */
    SPCR = (1 << SPE) | (1 << MSTR);
    SPSR = 1 << SPI2X;
    SendColumns(0);
    SendColumns(0);
    LatchColumns();
    Layer = 3; /* the first interrupt shows layer A */

    TCCR0A = 1 << WGM01;                /* clear on compare match */
    TCCR0B = (1 << CS01) | (1 << CS00); /* 16 MHz / 64 */
    OCR0A = TimerSteps - 1;
    TCNT0 = 0;
    TIMSK0 = 1 << OCIE0A;
}

void DisplayShow(const uint8_t frame[8]) {
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        for (uint8_t b = 0; b < 8; ++b) {
            Pending[b] = frame[b];
        }
        PendingNew = 1;
    }
}

uint16_t DisplayMillis(void) {
    uint16_t millis;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) {
        millis = Millis;
    }
    return millis;
}
