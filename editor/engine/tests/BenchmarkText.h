// What the engine's benchmarks share: a BASIC-like text of a given length and the processor time
// of the calling thread.
#pragma once

#include <ctime>
#include <string>

namespace kq::edt::bench {

// Lines averaging about 50 bytes, some with Korean text; no line end after the last line.
inline std::string makeText(int lines) {
    static const char* const kLines[] = {
        "    count = count + 1 ' next sample\r\n",
        "    print \"\xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE\", value, &H1F, total / 2\r\n",
        "sub Measure(channel as byte, limit as integer)\r\n",
        "    if value > limit then gosub Alarm_Handler : value = 0\r\n",
        "\tdim buffer(16) as byte, index as integer, sum as long\r\n",
        "end sub\r\n",
    };
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 54);
    for (int i = 0; i < lines; ++i)
        out += kLines[i % 6];
    out.resize(out.size() - 2);
    return out;
}

// Processor seconds of this thread: other processes of a shared machine do not count.
inline double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace kq::edt::bench
