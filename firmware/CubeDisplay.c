#include "CubeDisplay.h"

#include "CubeWiring.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

#if CUBE_LAYER_MICROSECONDS != 250
#error "timer 2 counts 125 steps of 2 us: a layer is 250 us, four make a millisecond"
#endif

const CubeTable WiringTable PROGMEM = {
    .marker = CUBE_TABLE_MARKER,
    .layers = {CUBE_DEFAULT_LAYER0, CUBE_DEFAULT_LAYER0 + 1, CUBE_DEFAULT_LAYER0 + 2,
               CUBE_DEFAULT_LAYER0 + 3},
    .layerOn = 1,
    .columnOn = 1,
    .registers = 2,
    .data = CUBE_DEFAULT_DATA,
    .clock = CUBE_DEFAULT_CLOCK,
    .latch = CUBE_DEFAULT_LATCH,
    .columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    .encoding = CubePlainFrames,
};

enum { Ports = 3, NoColumn = 0xFF, MaxOutputs = 32 };

/* Port B, C, D by the index PortOf gives. */
static volatile uint8_t* PortRegister(uint8_t port) {
    return port == 0 ? &PORTB : port == 1 ? &PORTC : &PORTD;
}

static uint8_t PortOf(uint8_t pin) {
    return pin < 8 ? 2 : pin < 14 ? 0 : 1;
}

static uint8_t BitOf(uint8_t pin) {
    return (uint8_t)(1u << (pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14));
}

/* The wiring, worked out once for the interrupt. */
static uint8_t LayerPort[4], LayerBit[4];
static uint8_t LayerMask[Ports], LayersOff[Ports]; /* every layer's pins, and their off levels */
static uint8_t LayerOnHigh;
static uint8_t ColumnPort[16], ColumnBit[16];
static uint8_t ColumnMask[Ports];
static uint8_t ColumnOnHigh;
static uint8_t Outputs;                  /* of the chain; 0 without one */
static uint8_t OutputColumn[MaxOutputs]; /* the column each output drives, or NoColumn */
static volatile uint8_t* DataPort;
static volatile uint8_t* ClockPort;
static volatile uint8_t* LatchPort;
static uint8_t DataBit, ClockBit, LatchBit;

static volatile uint8_t Pending[8]; /* the frame for the next refresh */
static volatile uint8_t PendingNew; /* Pending holds a frame not shown yet */
static uint8_t Shown[8];            /* the frame of this refresh (timer only) */
static uint8_t Layer;               /* the layer on now (timer only) */
static volatile uint16_t Millis;

static void SetLayersOff(void) {
    for (uint8_t p = 0; p < Ports; ++p) {
        if (LayerMask[p]) {
            volatile uint8_t* port = PortRegister(p);
            *port = (uint8_t)((*port & ~LayerMask[p]) | LayersOff[p]);
        }
    }
}

static void SetLayerOn(uint8_t layer) {
    volatile uint8_t* port = PortRegister(LayerPort[layer]);
    if (LayerOnHigh) {
        *port |= LayerBit[layer];
    } else {
        *port &= (uint8_t)~LayerBit[layer];
    }
}

/* Columns on pins: the levels of each port's column pins for a layer's
 * columns, worked out ahead; then written port by port at once. */
static uint8_t ColumnLevels[Ports];

static void PrepareColumnPins(uint16_t lit) {
    uint8_t bits[Ports] = {0, 0, 0};
    for (uint8_t k = 0; k < 16; ++k) {
        if (lit & 1u) {
            bits[ColumnPort[k]] |= ColumnBit[k];
        }
        lit >>= 1;
    }
    for (uint8_t p = 0; p < Ports; ++p) {
        ColumnLevels[p] = ColumnOnHigh ? bits[p] : (uint8_t)(ColumnMask[p] & ~bits[p]);
    }
}

static void SetColumnPins(void) {
    for (uint8_t p = 0; p < Ports; ++p) {
        if (ColumnMask[p]) {
            volatile uint8_t* port = PortRegister(p);
            *port = (uint8_t)((*port & ~ColumnMask[p]) | ColumnLevels[p]);
        }
    }
}

/* Columns through the chain: the last output first, so output 0 gets the
 * last bit. The outputs change only at the latch. */
static void ShiftColumns(uint16_t lit) {
    for (uint8_t o = Outputs; o-- > 0;) {
        const uint8_t column = OutputColumn[o];
        const uint8_t on = column != NoColumn && ((lit >> column) & 1u);
        if (on == ColumnOnHigh) {
            *DataPort |= DataBit;
        } else {
            *DataPort &= (uint8_t)~DataBit;
        }
        *ClockPort |= ClockBit;
        *ClockPort &= (uint8_t)~ClockBit;
    }
}

static void Latch(void) {
    *LatchPort |= LatchBit;
    *LatchPort &= (uint8_t)~LatchBit;
}

/* Works out the columns of the layer after `layer`, taking a new frame first
 * when that is layer A: into the chain (its outputs hold until the latch), or
 * the pins' levels. */
static void PrepareAfter(uint8_t layer) {
    const uint8_t next = (uint8_t)((layer + 1) & 3);
    if (next == 0) {
        if (PendingNew) {
            for (uint8_t b = 0; b < 8; ++b) {
                Shown[b] = Pending[b];
            }
            PendingNew = 0;
        }
        ++Millis;
    }
    const uint16_t lit = (uint16_t)(Shown[2 * next] | (uint16_t)Shown[2 * next + 1] << 8);
    if (Outputs) {
        ShiftColumns(lit);
    } else {
        PrepareColumnPins(lit);
    }
}

/* One layer's turn: the columns worked out in the last turn are switched
 * while every layer is off, so no LED of one layer lights with another
 * layer's columns; then the next layer's columns are worked out while this
 * one shows. The same few instructions run before each switch, so every
 * layer is on equally long. */
ISR(TIMER2_COMPA_vect) {
    const uint8_t layer = (uint8_t)((Layer + 1) & 3);
    SetLayersOff();
    if (Outputs) {
        Latch();
    } else {
        SetColumnPins();
    }
    SetLayerOn(layer);
    Layer = layer;
    PrepareAfter(layer);
}

static void MakeOutput(uint8_t pin, uint8_t high) {
    volatile uint8_t* port = PortRegister(PortOf(pin));
    volatile uint8_t* ddr = port - 1; /* DDRx sits just below PORTx */
    if (high) {
        *port |= BitOf(pin);
    } else {
        *port &= (uint8_t)~BitOf(pin);
    }
    *ddr |= BitOf(pin);
}

static uint8_t Pin(uint8_t pin) {
    return pin < 20 ? pin : 19; /* a table the editor checked never needs this */
}

void DisplayStart(void) {
    CubeTable table;
    memcpy_P(&table, &WiringTable, sizeof table);
    LayerOnHigh = table.layerOn != 0;
    ColumnOnHigh = table.columnOn != 0;
    for (uint8_t layer = 0; layer < 4; ++layer) {
        const uint8_t pin = Pin(table.layers[layer]);
        LayerPort[layer] = PortOf(pin);
        LayerBit[layer] = BitOf(pin);
        LayerMask[LayerPort[layer]] |= LayerBit[layer];
        if (!LayerOnHigh) {
            LayersOff[LayerPort[layer]] |= LayerBit[layer];
        }
        MakeOutput(pin, !LayerOnHigh);
    }
    Outputs = table.registers > 4 ? MaxOutputs : (uint8_t)(8 * table.registers);
    if (Outputs) {
        for (uint8_t o = 0; o < MaxOutputs; ++o) {
            OutputColumn[o] = NoColumn;
        }
        for (uint8_t k = 0; k < 16; ++k) {
            if (table.columns[k] < MaxOutputs) {
                OutputColumn[table.columns[k]] = k;
            }
        }
        DataPort = PortRegister(PortOf(Pin(table.data)));
        ClockPort = PortRegister(PortOf(Pin(table.clock)));
        LatchPort = PortRegister(PortOf(Pin(table.latch)));
        DataBit = BitOf(Pin(table.data));
        ClockBit = BitOf(Pin(table.clock));
        LatchBit = BitOf(Pin(table.latch));
        MakeOutput(Pin(table.data), 0);
        MakeOutput(Pin(table.clock), 0);
        MakeOutput(Pin(table.latch), 0);
        ShiftColumns(0);
        Latch();
    } else {
        for (uint8_t k = 0; k < 16; ++k) {
            const uint8_t pin = Pin(table.columns[k]);
            ColumnPort[k] = PortOf(pin);
            ColumnBit[k] = BitOf(pin);
            ColumnMask[ColumnPort[k]] |= ColumnBit[k];
            MakeOutput(pin, !ColumnOnHigh);
        }
    }
    Layer = 3;
    Millis = 0xFFFF;     /* 0 from the first refresh */
    PrepareAfter(Layer); /* the first interrupt shows layer A */

    TCCR2A = 1 << WGM21;                /* clear on compare match */
    TCCR2B = (1 << CS21) | (1 << CS20); /* 16 MHz / 32: 2 us steps */
    OCR2A = CUBE_LAYER_MICROSECONDS / 2 - 1;
    TCNT2 = 0;
    TIMSK2 = 1 << OCIE2A;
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
