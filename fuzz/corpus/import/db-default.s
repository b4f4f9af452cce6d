; Written by dover444, profile db, options: none
; effect_wave: 3 frames of a 4x4x4 LED cube, 8 bytes a frame.
; Layers A (top) to D (bottom), two bytes each: rows 0-1, then rows 2-3.
; LED (row r, column c) is bit 4(r mod 2)+c of its byte, bit 0 the least significant; 1 = lit.
.ifndef dover444_db_macros
.set dover444_db_macros, 1
.macro .db bytes:vararg
	.byte \bytes
.endm
.macro .dw words:vararg
	.word \words
.endm
.endif
	.section .progmem.data,"a",@progbits
	.equ effect_wave_count, 3
	.global effect_wave
effect_wave:
	.db 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00
	.db 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0xFF
	.db 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80
