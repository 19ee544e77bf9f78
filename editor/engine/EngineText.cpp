// Character search and the lead-byte table of the engine's text helpers.
#include "editor/engine/EngineText.h"

namespace kq::edt {

// Steps through double-byte text one whole character at a time, so positions stay on character
// boundaries. One search answers in characters and the other in bytes, so their results must not
// be mixed.
int FindCharIndexDbcs(std::string_view text, char c) {
    int index = 0;
    for (std::size_t i = 0; i < text.size(); ++index) {
        const std::size_t n = platform::charLength(text, i);
        if (n == 1 && text[i] == c)
            return index;
        i += n;
    }
    return -1;
}

std::size_t FindByteDbcs(std::string_view text, char c, std::size_t from) {
    for (std::size_t i = from; i < text.size();) {
        const std::size_t n = std::max<std::size_t>(1, platform::charLength(text, i));
        if (n == 1 && text[i] == c)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

LeadByteTable::LeadByteTable(int codePage) {
    // Bytes below 0x80 keep their initial false.
    for (int c = 0x80; c < 256; ++c)
        lead[c] = platform::isLeadByte(codePage, static_cast<unsigned char>(c));
}

} // namespace kq::edt
