// The ANSI code page in force, double-byte stepping and case, and iconv conversion to UTF-8.
#include "platform/CodePage.h"

#include "platform/UserLanguage.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>

namespace kq::platform {

namespace {

std::atomic<int> gChosenCodePage{0};

bool isKnownCodePage(int cp) {
    return cp == 949 || cp == 932 || cp == 936 || cp == 950 || cp == 1252;
}

// A locale name such as "ko_KR.UTF-8" or "zh_TW.Big5": the language and territory decide.
int codePageOfLocale(std::string_view name) {
    auto starts = [&](std::string_view p) { return name.substr(0, p.size()) == p; };
    // The language as a whole: Konkani ("kok_IN") is not Korean.
    const std::string_view language = LocaleLanguage(name);
    if (language == "ko")
        return 949;
    if (language == "ja")
        return 932;
    if (language == "zh") {
        if (starts("zh_TW") || starts("zh_HK") || starts("zh_MO"))
            return 950;
        return 936;
    }
    return 1252;
}

const char* firstSet(std::initializer_list<const char*> names) {
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v)
            return v;
    }
    return nullptr;
}

} // namespace

int codePageFromEnvironment() {
    if (const char* v = std::getenv("KQ_CODEPAGE")) {
        int cp = std::atoi(v);
        if (isKnownCodePage(cp))
            return cp;
    }
    if (const char* loc = firstSet({"LC_ALL", "LC_CTYPE", "LANG"}))
        return codePageOfLocale(loc);
    return 1252;
}

int ansiCodePage() {
    if (int chosen = gChosenCodePage.load(std::memory_order_relaxed))
        return chosen;
    // The environment is read once: lead-byte tests run per byte and must stay cheap.
    static const int fromEnvironment = codePageFromEnvironment();
    return fromEnvironment;
}

void setAnsiCodePage(int codePage) {
    gChosenCodePage.store(isKnownCodePage(codePage) ? codePage : 0, std::memory_order_relaxed);
}

bool isLeadByte(int codePage, unsigned char c) {
    switch (codePage) {
    case 949:
    case 936:
    case 950:
        return c >= 0x81 && c <= 0xFE;
    case 932:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    default:
        return false;
    }
}

std::size_t charLength(int codePage, std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    if (pos + 1 < text.size() && isLeadByte(codePage, static_cast<unsigned char>(text[pos])))
        return 2;
    return 1;
}

std::size_t charLength(std::string_view text, std::size_t pos) {
    return charLength(ansiCodePage(), text, pos);
}

std::size_t charCount(int codePage, std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += charLength(codePage, text, i))
        ++n;
    return n;
}

std::size_t charCount(std::string_view text) {
    return charCount(ansiCodePage(), text);
}

std::size_t byteOffsetOfChar(int codePage, std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (; chars > 0 && i < text.size(); --chars)
        i += charLength(codePage, text, i);
    return i;
}

std::size_t byteOffsetOfChar(std::string_view text, std::size_t chars) {
    return byteOffsetOfChar(ansiCodePage(), text, chars);
}

namespace {

template <typename Map> std::string mapSingleBytes(int codePage, std::string_view text, Map map) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t len = charLength(codePage, out, i);
        if (len == 1)
            out[i] = map(out[i]);
        i += len;
    }
    return out;
}

} // namespace

std::string upperAnsi(int codePage, std::string_view text) {
    return mapSingleBytes(codePage, text, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
}

std::string lowerAnsi(int codePage, std::string_view text) {
    return mapSingleBytes(codePage, text, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
}

std::string upperAnsi(std::string_view text) {
    return upperAnsi(ansiCodePage(), text);
}
std::string lowerAnsi(std::string_view text) {
    return lowerAnsi(ansiCodePage(), text);
}

const char* iconvName(int codePage) {
    switch (codePage) {
    case 949:
        return "CP949";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 950:
        return "CP950";
    default:
        return "CP1252";
    }
}

namespace {

// Length of the UTF-8 sequence its first byte announces, so that a character the target code
// page lacks becomes one '?' and not one per byte.
std::size_t utf8SequenceLength(unsigned char c) {
    if (c < 0xC0)
        return 1;
    if (c < 0xE0)
        return 2;
    if (c < 0xF0)
        return 3;
    return 4;
}

std::string convert(const char* to, const char* from, std::string_view in, bool fromIsUtf8,
                    int sourceCodePage) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep ASCII, mark the rest, so nothing is passed off as converted.
        std::string out(in);
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
        return out;
    }
    // The converter writes straight into the result, with room for the whole text: given a small
    // window it redoes part of its work each time the window fills, which makes a long text cost
    // more than its length. No code page here takes more than three UTF-8 bytes for one byte.
    std::string out(in.size() * 3 + 16, '\0');
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        std::size_t srcLeft = in.size() - pos;
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        int err = errno;
        used = static_cast<std::size_t>(dst - out.data());
        pos = in.size() - srcLeft;
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (err == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ (a byte or character that does not convert) or EINVAL (cut short at the end).
        if (used == out.size())
            out.resize(out.size() * 2);
        out[used++] = '?';
        std::size_t skip = 1;
        if (fromIsUtf8) {
            // The announced length, but never over a byte that starts something else.
            std::size_t want = utf8SequenceLength(static_cast<unsigned char>(in[pos]));
            while (skip < want && pos + skip < in.size() &&
                   (static_cast<unsigned char>(in[pos + skip]) & 0xC0) == 0x80)
                ++skip;
        } else if (charLength(sourceCodePage, in, pos) == 2 &&
                   static_cast<unsigned char>(in[pos + 1]) >= 0x40) {
            skip = 2; // a pair the table lacks; a control byte after a lead byte is kept
        }
        if (err == EINVAL)
            skip = in.size() - pos;
        pos += std::min(skip, in.size() - pos);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    iconv_close(cd);
    return out;
}

} // namespace

std::string toUtf8(int codePage, std::string_view ansi) {
    return convert("UTF-8", iconvName(codePage), ansi, false, codePage);
}

std::string fromUtf8(int codePage, std::string_view utf8) {
    return convert(iconvName(codePage), "UTF-8", utf8, true, codePage);
}

std::string toUtf8(std::string_view ansi) {
    return toUtf8(ansiCodePage(), ansi);
}
std::string fromUtf8(std::string_view utf8) {
    return fromUtf8(ansiCodePage(), utf8);
}

} // namespace kq::platform
