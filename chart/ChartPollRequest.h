// The time chart's relay poll on the wire: a two-byte address out, the two bytes stored there back,
// the reply as a text of sixteen bits, the per-step cache key, and where each relay area lies.
#pragma once

#include <cstdint>
#include <string>

namespace kq {

inline constexpr int kChartPollTimeoutMs = 1500;
inline constexpr const char* kChartTimeOut = "!TIME_OUT";
inline constexpr const char* kChartCannotOpenPort = "!CANNOT_OPEN_PORT";
inline constexpr const char* kChartLineSettings = "115200,N,8,1";

// The request: address bits 0-7, then bits 8-15.
std::string ChartPollRequest(int address);
// Character i is "1" when bit i of (byte1 * 256 + byte0) is set: bit 0 of the first byte comes first.
std::string ChartReplyToBitText(std::uint8_t byte0, std::uint8_t byte1);
// "16,5": the request's low and high byte in decimal.
std::string ChartCacheKey(int low, int high);
// Error results start with "!".
inline bool ChartIsError(const std::string& text) {
    return !text.empty() && text[0] == '!';
}

// The area as the address table knows it: timers "T" read their contacts in "U", counters "C"
// theirs in "CC".
std::string ChartNormaliseArea(const std::string& area);
// The base byte address of the area in the device group's memory, or -1.
int FxRelayAreaBase(const std::string& area, int group);
// The byte that holds the relay: one byte per counter contact, else eight relays a byte; -1 when
// the area has no place in the group.
int FxRelayAddress(const std::string& area, int number, int group);
// 1 when the character at pos of the bit text is "1"; 0 past either end.
int ChartBitAt(const std::string& bitText, int pos);

} // namespace kq
