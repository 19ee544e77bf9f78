' Keldar Studio 시스템 라이브러리: 프로그램이 이름으로 부르는 루틴입니다.
' System library of Keldar Studio: routines a program calls by name.
' Only the routines a program names are added to it; a helper whose name begins with "__"
' comes with the routine that needs it. Remarks stand on lines of their own: a library line
' is cut at its first apostrophe.

' Wsgnput slave, digit, data: one character (ASCII code) to a digit (0 to 3) of a WSG module.
SUB WSGNPUT(__SLAVE AS BYTE, __DIGIT AS BYTE, __DATA AS BYTE)
    DIM __ACK AS BYTE
    __ACK = I2CWRITE(&HA0 + __SLAVE * 2)
    __ACK = I2CWRITE(__DIGIT)
    __ACK = I2CWRITE(__DATA)
END SUB

' Wsgdec slave, value: the last four decimal digits of value on a WSG module.
SUB WSGDEC(__SLAVE AS BYTE, __VALUE AS INTEGER)
    WSGNPUT __SLAVE, 3, &H30 + __VALUE MOD 10
    WSGNPUT __SLAVE, 2, &H30 + (__VALUE / 10) MOD 10
    WSGNPUT __SLAVE, 1, &H30 + (__VALUE / 100) MOD 10
    WSGNPUT __SLAVE, 0, &H30 + (__VALUE / 1000) MOD 10
END SUB

' Wsghex slave, value: value as four hexadecimal digits on a WSG module.
SUB WSGHEX(__SLAVE AS BYTE, __VALUE AS INTEGER)
    DIM __I AS BYTE
    DIM __N AS BYTE
    FOR __I = 0 TO 3
        __N = (__VALUE >> ((3 - __I) * 4)) AND &HF
        IF __N < 10 THEN
            WSGNPUT __SLAVE, __I, &H30 + __N
        ELSE
            WSGNPUT __SLAVE, __I, &H37 + __N
        END IF
    NEXT
END SUB

' Keypad(port): the key (0 to 15) pressed on a 4 x 4 keypad, rows on bits 0 to 3 of the
' port and columns on bits 4 to 7; 16 when no key is down.
FUNCTION KEYPAD(__PORT AS BYTE) AS BYTE
    DIM __KEYROW AS BYTE
    DIM __COL AS BYTE
    KEYPAD = 16
    FOR __KEYROW = 0 TO 3
        __COL = __KEYPAD_SUB(__PORT, __KEYROW)
        IF __COL < 4 THEN
            KEYPAD = __KEYROW * 4 + __COL
        END IF
    NEXT
END FUNCTION

' One row of the 4 x 4 keypad: the column (0 to 3) that reads low, or 4.
FUNCTION __KEYPAD_SUB(__PORT AS BYTE, __ROW AS BYTE) AS BYTE
    DIM __C AS BYTE
    BYTEOUT __PORT, &HFF - (1 << __ROW)
    __KEYPAD_SUB = 4
    FOR __C = 0 TO 3
        IF IN(__PORT * 8 + 4 + __C) = 0 THEN
            __KEYPAD_SUB = __C
        END IF
    NEXT
END FUNCTION

' Ekeypad(port): the key (0 to 31) pressed on a 4 x 8 keypad, rows on bits 0 to 3 of the
' port and columns on the eight bits of the next port; 32 when no key is down.
FUNCTION EKEYPAD(__PORT AS BYTE) AS BYTE
    DIM __KEYROW AS BYTE
    DIM __COL AS BYTE
    EKEYPAD = 32
    FOR __KEYROW = 0 TO 3
        __COL = __EKEYPAD_SUB(__PORT, __KEYROW)
        IF __COL < 8 THEN
            EKEYPAD = __KEYROW * 8 + __COL
        END IF
    NEXT
END FUNCTION

' One row of the 4 x 8 keypad: the column (0 to 7) that reads low, or 8.
FUNCTION __EKEYPAD_SUB(__PORT AS BYTE, __ROW AS BYTE) AS BYTE
    DIM __C AS BYTE
    BYTEOUT __PORT, &HFF - (1 << __ROW)
    __EKEYPAD_SUB = 8
    FOR __C = 0 TO 7
        IF IN((__PORT + 1) * 8 + __C) = 0 THEN
            __EKEYPAD_SUB = __C
        END IF
    NEXT
END FUNCTION
