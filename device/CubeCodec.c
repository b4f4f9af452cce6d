#include "CubeCodec.h"

/* Both directions move the 64-bit stream through a small accumulator: 8 bits
 * go in or out on the frame side, 7 on the payload side, so no bit needs a
 * division to find its place (this runs on an 8-bit part with no divider). */

void CubeDecoderReset(CubeDecoder* decoder) {
    decoder->received = 0;
    decoder->sum = 0;
}

uint8_t CubeCheckByte(const uint8_t payload[10]) {
    uint8_t sum = 0;
    for (uint8_t k = 0; k < CubePayloadBytes; ++k) {
        sum = (uint8_t)(sum + payload[k]);
    }
    return (uint8_t)(sum & 0x7F);
}

void CubeEncodeShow(const uint8_t frame[8], uint8_t packet[12]) {
    uint16_t stream = 0; /* bits not yet written, lowest first */
    uint8_t held = 0;    /* how many */
    uint8_t next = 0;    /* the next frame byte to take */
    packet[0] = CubeShowCommand;
    for (uint8_t k = 0; k < CubePayloadBytes; ++k) {
        if (held < 7 && next < CubeFrameBytes) {
            stream = (uint16_t)(stream | (uint16_t)(frame[next++] << held));
            held = (uint8_t)(held + 8);
        }
        packet[1 + k] = (uint8_t)(stream & 0x7F);
        stream = (uint16_t)(stream >> 7);
        held = held >= 7 ? (uint8_t)(held - 7) : 0;
    }
    packet[11] = CubeCheckByte(packet + 1);
}

/* The frame of a complete payload; 0 when bits past 63 are set. */
static uint8_t Unpack(const uint8_t payload[10], uint8_t frame[8]) {
    uint16_t stream = 0;
    uint8_t held = 0;
    uint8_t next = 0;
    for (uint8_t k = 0; k < CubePayloadBytes; ++k) {
        stream = (uint16_t)(stream | (uint16_t)(payload[k] << held));
        held = (uint8_t)(held + 7);
        if (held >= 8) {
            frame[next++] = (uint8_t)stream;
            stream = (uint16_t)(stream >> 8);
            held = (uint8_t)(held - 8);
        }
    }
    /* 70 bits came in, 64 went out: what is left are the six bits past 63. */
    return stream == 0;
}

CubeEvent CubeDecoderFeed(CubeDecoder* decoder, uint8_t byte) {
    if (byte >= 0x80) {
        /* A new packet, whatever was in progress. */
        decoder->received = byte == CubeShowCommand ? 1 : 0;
        decoder->sum = 0;
        return byte == CubeHelloCommand ? CubeHello : CubeNothing;
    }
    if (decoder->received == 0) {
        return CubeNothing; /* not inside a SHOW */
    }
    if (decoder->received <= CubePayloadBytes) {
        decoder->payload[decoder->received - 1] = byte;
        decoder->sum = (uint8_t)((decoder->sum + byte) & 0x7F);
        ++decoder->received;
        return CubeNothing;
    }
    /* The check byte ends the packet, good or bad. */
    decoder->received = 0;
    uint8_t frame[CubeFrameBytes];
    if (byte != decoder->sum || !Unpack(decoder->payload, frame)) {
        return CubeNothing;
    }
    for (uint8_t b = 0; b < CubeFrameBytes; ++b) {
        decoder->frame[b] = frame[b];
    }
    return CubeShow;
}
