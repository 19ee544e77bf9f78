// The exports of the BenchAid library: the ladder board's drop-down input line, the local clock,
// the user-language test and the list of serial ports. Texts are byte strings in the ANSI code
// page; every call belongs on the host's user-interface thread.
#pragma once

#include "benchaid/DrlistResultKey.h"
#include "benchaid/TextBuffer.h"

#include <cstddef>

class QWidget;

#define BENCHAID_API __attribute__((visibility("default")))

extern "C" {

// Width in pixels of the input line for lists registered from now on (330 until set); returns it.
BENCHAID_API int bnhDrlistSetEditboxWidth(int width);
// Registers list listId: items separated by "|", every `columns`-th item a candidate and the
// items between its companion texts. List 2's input line always runs to the host's right edge.
// Returns 1.
BENCHAID_API int bnhDrlistSetList(int listId, int columns, const char* items);
// Opens the input line at (x, y) of the host's client area with the start text. Returns 0 without
// doing anything while another one is open, else 1. Enter keeps the trimmed text and posts the
// key kDrlistResultKey to the host; Esc or a click elsewhere closes the line without a result.
BENCHAID_API int bnhDrlistPrompt(int listId, QWidget* host, int x, int y, const char* text);
// The text accepted last and its NUL, into a buffer of kBnhTextBufferSize bytes at least.
BENCHAID_API void bnhDrlistGetResult(char* buffer);
// The help text shown above the line while its first word is this key (any letter case).
BENCHAID_API void bnhDrlistSetTooltip(const char* key, const char* text);

// Local time, read afresh by each call.
BENCHAID_API int bnhGetCurYear();  // modulo 100
BENCHAID_API int bnhGetCurMonth(); // 1..12
BENCHAID_API int bnhGetCurDate();  // 1..31
BENCHAID_API int bnhGetCurHour();  // 0..23
BENCHAID_API int bnhGetCurMin();   // 0..59
BENCHAID_API int bnhGetCurSec();   // 0..59
BENCHAID_API int bnhGetCurWday();  // 1 = Sunday .. 7 = Saturday

// 1 when the user's language is Korean, else 0; decided at the first call.
BENCHAID_API int bnhIsKorOs();
// The present serial ports' numbers, ascending, joined by "," ("1,3,4"; empty when there is none),
// and the NUL, into a buffer of kBnhTextBufferSize bytes at least.
BENCHAID_API void bnhGetAvailablePorts(char* buffer);
}

namespace kq {

// The forms the IDE calls: they write at most `size` bytes, the NUL included. Inside namespace kq
// they hide the unbounded forms above, so code of the IDE cannot pick those by mistake.
BENCHAID_API void bnhDrlistGetResult(char* buffer, std::size_t size);
BENCHAID_API void bnhGetAvailablePorts(char* buffer, std::size_t size);

} // namespace kq
