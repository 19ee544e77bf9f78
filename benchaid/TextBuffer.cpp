// The bounded copy of a text into a caller's buffer.
#include "benchaid/TextBuffer.h"

#include "platform/CodePage.h"

#include <cstring>

namespace kq {

std::size_t CopyTextToBuffer(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return 0;
    std::size_t n = 0;
    while (n < text.size()) {
        const std::size_t step = platform::charLength(text, n);
        if (step == 0 || n + step > size - 1)
            break;
        n += step;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace kq
