// The ANSI code page in force, double-byte stepping and case, and iconv conversion to UTF-8.
#include "platform/CodePage.h"

#include "platform/UserLanguage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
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

bool isTrailByte(int codePage, unsigned char c) {
    switch (codePage) {
    case 949:
        return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
    case 932:
        return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
    case 936:
        return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
    case 950:
        return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
    default:
        return false;
    }
}

std::size_t charLength(int codePage, std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    if (pos + 1 < text.size() && isLeadByte(codePage, static_cast<unsigned char>(text[pos])) &&
        isTrailByte(codePage, static_cast<unsigned char>(text[pos + 1])))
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

// Length of the UTF-8 sequence that starts at pos: what its first byte announces, but never over a
// byte that starts something else, so that a broken sequence becomes one '?' and the byte after it
// is read again.
std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    const std::size_t want = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::size_t len = 1;
    while (len < want && pos + len < text.size() &&
           (static_cast<unsigned char>(text[pos + len]) & 0xC0) == 0x80)
        ++len;
    return len;
}

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole text in one go; false at the first byte that does not convert.
    bool whole(std::string_view in, std::string& out) {
        reset();
        // Room for the whole text at once: given a small window the converter redoes part of its
        // work each time the window fills. No code page here takes more than three UTF-8 bytes
        // for one byte, nor more bytes than UTF-8 does.
        out.assign(in.size() * 3 + 16, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
        out.resize(static_cast<std::size_t>(dst - out.data()));
        if (r == static_cast<std::size_t>(-1) || srcLeft != 0)
            return false;
        // A converter holding a state (none of ours, but cheap to be sure of) ends it here.
        char tail[16];
        dst = tail;
        dstLeft = sizeof tail;
        if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1))
            return false;
        out.append(tail, static_cast<std::size_t>(dst - tail));
        return true;
    }

private:
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }
    iconv_t m_cd;
};

// One character at a time: the way round the converter's irregular cases, which it either reports
// after it has stepped over them (949's A2 E8) or passes without a word. A character is taken only
// when it converts to something and, where `back` is given, comes back from that as itself.
std::string convertByCharacters(Converter& there, Converter* back, std::string_view in,
                                const std::function<std::size_t(std::string_view, std::size_t)>& step) {
    std::string out;
    out.reserve(in.size() * 2);
    std::string piece, again;
    for (std::size_t pos = 0; pos < in.size();) {
        const std::size_t len = std::max<std::size_t>(1, step(in, pos));
        const std::string_view one = in.substr(pos, len);
        bool taken = there.whole(one, piece) && !piece.empty();
        if (taken && back)
            taken = back->whole(piece, again) && again == one;
        out += taken ? piece : std::string("?");
        pos += len;
    }
    return out;
}

// No converter at all: ASCII is kept and the rest marked, so nothing is passed off as converted.
std::string markNonAscii(std::string_view in) {
    std::string out(in);
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return out;
}

} // namespace

std::string toUtf8(int codePage, std::string_view ansi) {
    Converter there("UTF-8", iconvName(codePage));
    if (!there.ok())
        return markNonAscii(ansi);
    std::string out;
    if (there.whole(ansi, out))
        return out;
    return convertByCharacters(there, nullptr, ansi, [codePage](std::string_view text, std::size_t pos) {
        return charLength(codePage, text, pos);
    });
}

std::string fromUtf8(int codePage, std::string_view utf8) {
    Converter there(iconvName(codePage), "UTF-8");
    Converter back("UTF-8", iconvName(codePage));
    if (!there.ok() || !back.ok())
        return markNonAscii(utf8);
    // The whole text is taken when it converts and comes back as it was, which is the common case;
    // else character by character, so that what is lost is marked where it was.
    std::string out, again;
    if (there.whole(utf8, out) && back.whole(out, again) && again == utf8)
        return out;
    return convertByCharacters(there, &back, utf8, utf8CharLength);
}

std::string toUtf8(std::string_view ansi) {
    return toUtf8(ansiCodePage(), ansi);
}
std::string fromUtf8(std::string_view utf8) {
    return fromUtf8(ansiCodePage(), utf8);
}

} // namespace kq::platform
