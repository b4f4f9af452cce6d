#pragma once

/* The packets of the cube link, in plain C so that one source serves both
 * ends: the editor (through device/CubeProtocol.h) and the receiver firmware
 * (compiled by avr-gcc from this very file).
 *
 * Serial 8N1. Every packet starts with a byte >= 0x80 and every other byte is
 * < 0x80, so a receiver finds the next packet at the next byte >= 0x80.
 *
 *   SHOW  0xF0, 10 payload bytes, 1 check byte (12 bytes in all). The 64 LED
 *         bits form a stream: stream bit i is LED i, that is bit i mod 8 of
 *         frame byte i div 8. Payload byte k carries stream bits 7k .. 7k+6 in
 *         its bits 0-6; the stream bits past 63 (bits 1-6 of payload byte 9)
 *         are 0. Check byte = (sum of the 10 payload bytes) mod 128.
 *   HELLO 0xF1, nothing else. The cube answers with its banner line.
 *   0xF2 - 0xFF are reserved; 0x80 - 0xEF are not packets. Both are skipped
 *   together with the bytes < 0x80 that follow them.
 *
 * A SHOW with a wrong check byte, with any of the bits past 63 set, or cut
 * short by a byte >= 0x80 is dropped; the byte that cut it starts the next
 * packet. Bytes < 0x80 after a complete packet are skipped. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CubeFrameBytes = 8,
    CubeShowCommand = 0xF0,
    CubeHelloCommand = 0xF1,
    CubePayloadBytes = 10,
    CubeShowPacketBytes = 1 + 10 + 1,
    CubeProtocolVersion = 1
};

/* What one byte completed. */
typedef enum CubeEvent { CubeNothing = 0, CubeShow = 1, CubeHello = 2 } CubeEvent;

/* An incremental decoder: any byte stream goes in, one byte at a time. */
typedef struct CubeDecoder {
    uint8_t received; /* bytes of the SHOW in progress after 0xF0; 0 when none */
    uint8_t sum;      /* of its payload bytes so far, mod 128 */
    uint8_t payload[10];
    uint8_t frame[8]; /* the last frame a SHOW delivered */
} CubeDecoder;

/* Forgets any packet in progress (after a framing error or a lost byte, say);
 * the next packet starts at the next byte >= 0x80. */
void CubeDecoderReset(CubeDecoder* decoder);

/* Takes the next byte of the stream. Returns CubeShow when it completed a
 * valid SHOW (decoder->frame then holds the frame, until the next CubeShow),
 * CubeHello for a HELLO, CubeNothing otherwise. */
CubeEvent CubeDecoderFeed(CubeDecoder* decoder, uint8_t byte);

/* Writes the 12-byte SHOW packet of an 8-byte frame. */
void CubeEncodeShow(const uint8_t frame[8], uint8_t packet[12]);

/* The check byte of 10 payload bytes. */
uint8_t CubeCheckByte(const uint8_t payload[10]);

#ifdef __cplusplus
}
#endif
