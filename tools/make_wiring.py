#!/usr/bin/env python3
"""Draws how a 4x4x4 cube is wired to an Arduino Uno or Nano for the cube
firmware (firmware/CubeWiring.h): docs/cube-wiring.png, shown in the README.

The columns are driven by two daisy-chained 74HC595 on the SPI pins, each
through a resistor; the four layers by NPN transistors on A0-A3.

Only the Python standard library is used (the PNG writer of
tools/make_pictures.py and a small 5x7 font of its own), so the picture comes
out the same everywhere.

Usage: tools/make_wiring.py [output file, default docs/cube-wiring.png]
"""

import os
import sys

from make_pictures import png

# ---------------------------------------------------------------- 5x7 font

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
}

SCALE = 2
ADVANCE = 6 * SCALE  # a 5-pixel glyph and a blank column
TEXT_HEIGHT = 7 * SCALE

# ---------------------------------------------------------------- canvas

WIDTH, HEIGHT = 1100, 580
WHITE = (255, 255, 255)
INK = (30, 30, 30)
WIRE = (20, 20, 140)
BOARD = (214, 230, 248)
CHIP = (250, 238, 200)
PART = (236, 236, 236)
CUBE = (214, 240, 214)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [bytearray(WHITE * width) for _ in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            row = self.pixels[y]
            for x in range(max(0, x0), min(self.width, x1)):
                row[3 * x:3 * x + 3] = bytes(colour)

    def box(self, x0, y0, x1, y1, colour, edge=INK):
        self.fill(x0, y0, x1, y1, edge)
        self.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, colour)

    def wire(self, points, width=2, colour=WIRE):
        """A run of horizontal and vertical segments through the points."""
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            x0, x1 = sorted((xa, xb))
            y0, y1 = sorted((ya, yb))
            self.fill(x0 - width // 2, y0 - width // 2, x1 + width - width // 2,
                      y1 + width - width // 2, colour)

    def dot(self, x, y, colour=WIRE):
        self.fill(x - 4, y - 4, x + 5, y + 5, colour)

    def text(self, x, y, text, colour=INK):
        for i, char in enumerate(text):
            glyph = FONT[char]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        px = x + i * ADVANCE + gx * SCALE
                        py = y + gy * SCALE
                        self.fill(px, py, px + SCALE, py + SCALE, colour)

    def text_right(self, x, y, text, colour=INK):
        self.text(x - len(text) * ADVANCE + SCALE, y, text, colour)

    def rows(self):
        return [bytes(row) for row in self.pixels]


def label_at(canvas, x, y, text, right=False):
    """Text centred vertically on the wire at height y."""
    if right:
        canvas.text_right(x, y - TEXT_HEIGHT // 2, text)
    else:
        canvas.text(x, y - TEXT_HEIGHT // 2, text)


# ---------------------------------------------------------------- the picture

def wiring():
    c = Canvas(WIDTH, HEIGHT)

    # The board, its pins on the right edge.
    bx0, bx1 = 20, 250
    c.box(bx0, 30, bx1, 550, BOARD)
    c.text(bx0 + 14, 44, "ARDUINO UNO")
    c.text(bx0 + 14, 64, "OR NANO")
    pins = {"D11 MOSI": 130, "D13 SCK": 170, "D10 LATCH": 210,
            "A0": 380, "A1": 420, "A2": 460, "A3": 500}
    for name, y in pins.items():
        label_at(c, bx1 - 12, y, name, right=True)

    # The two shift registers.
    chips = [(340, "1"), (580, "2")]
    for x0, number in chips:
        c.box(x0, 90, x0 + 160, 260, CHIP)
        c.text(x0 + 14, 100, "74HC595 " + number)
        label_at(c, x0 + 12, 130, "SER 14")
        label_at(c, x0 + 12, 170, "SRCLK 11")
        label_at(c, x0 + 12, 210, "RCLK 12")
    label_at(c, 340 + 148, 240, "QH' 9", right=True)
    c.text(340 + 14, 226, "Q0-Q7")
    c.text(580 + 14, 226, "Q8-Q15")

    # MOSI into the first, the first's QH' into the second.
    c.wire([(bx1, 130), (340, 130)])
    c.wire([(500, 240), (540, 240), (540, 130), (580, 130)])
    # Clock and latch to both.
    c.wire([(bx1, 170), (340, 170)])
    c.wire([(300, 170), (300, 70), (560, 70), (560, 170), (580, 170)])
    c.dot(300, 170)
    c.wire([(bx1, 210), (340, 210)])
    c.wire([(290, 210), (290, 56), (570, 56), (570, 210), (580, 210)])
    c.dot(290, 210)

    # Sixteen outputs through their resistors to the columns.
    bus_y = 320
    for x0, _ in chips:
        c.wire([(x0 + 80, 260), (x0 + 80, bus_y)], width=6)
    c.wire([(420, bus_y), (760, bus_y)], width=6)
    c.box(750, bus_y - 22, 890, bus_y + 22, PART)
    c.text(764, bus_y - 7, "16 X 470R")
    c.wire([(890, bus_y), (920, bus_y)], width=6)
    c.text(340, 338, "OE 13 TO GND, SRCLR 10 TO 5V")

    # A transistor for each layer.
    for layer, pin in enumerate(["A0", "A1", "A2", "A3"]):
        y = pins[pin]
        c.wire([(bx1, y), (300, y)])
        c.box(300, y - 14, 360, y + 14, PART)
        c.text(312, y - 7, "1K")
        c.wire([(360, y), (420, y)])
        c.box(420, y - 16, 500, y + 16, PART)
        c.text(436, y - 7, "NPN")
        c.wire([(500, y), (920, y)])
    c.text(420, 524, "COLLECTOR TO THE LAYER, EMITTER TO GND")

    # The cube: columns are the anodes, layers the cathodes.
    c.box(920, 30, 1080, 550, CUBE)
    c.text(934, 44, "CUBE")
    c.text(934, 64, "4X4X4")
    label_at(c, 934, bus_y - 12, "COLUMNS")
    label_at(c, 934, bus_y + 12, "0-15 +")
    for layer, pin in enumerate(["A0", "A1", "A2", "A3"]):
        label_at(c, 934, pins[pin], "LAYER " + "ABCD"[layer] + " -")
    c.text(934, 170, "+ ANODES")
    c.text(934, 190, "- CATHODES")
    return png(WIDTH, HEIGHT, 8, 2, c.rows())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "docs",
                                                                "cube-wiring.png")
    with open(path, "wb") as f:
        f.write(wiring())


if __name__ == "__main__":
    main()
