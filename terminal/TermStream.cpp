// The receive stream's interpretation: runs, screen codes, locates and split double-byte text.
#include "terminal/TermStream.h"

#include "platform/CodePage.h"
#include "terminal/TermControlCode.h"

namespace kq {

namespace {

// UTF-8 to code points; the converter's output is well formed.
std::u32string fromUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    // The lead byte tells how many continuation bytes follow, each adding six bits: C3 A9 has one,
    // so 0xC3 & 0x1F gives 3, and (3 << 6) | 0x29 gives 0xE9, "é".
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

} // namespace

TermStream::TermStream(TermScreen& screen, int codePage) : screen_(screen), codePage_(codePage) {}

std::u32string TermStream::decode(int codePage, const std::string& ansi) {
    std::string text;
    text.reserve(ansi.size());
    bool plain = true;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        // Only the LF of a CR LF pair is kept, because the screen counts a line break as the
        // single character '\n'.
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')
            continue;
        plain = plain && static_cast<unsigned char>(ansi[i]) < 0x80;
        text.push_back(ansi[i]);
    }
    // Bytes below 0x80 are taken as their own code points, so pure ASCII text skips the converter.
    if (plain)
        return std::u32string(text.begin(), text.end());
    return fromUtf8(platform::toUtf8(codePage, text));
}

// Printable bytes gather in run_ until a screen code or the end of the read writes them out.
// Locate progress and the previous byte are members, so a sequence may be cut between any two
// reads.
int TermStream::feed(const unsigned char* bytes, std::size_t count) {
    int bells = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        // Locate arguments are taken before any test for codes, since they can have the same
        // values: 02 02 00 means column 2, row 0, not a second locate and a clear.
        if (locateState_ == 2) {
            locateColumn_ = b;
            locateState_ = 1;
            continue;
        }
        if (locateState_ == 1) {
            screen_.locate(static_cast<std::size_t>(locateColumn_), b);
            locateState_ = 0;
            continue;
        }
        // An LF is a caret movement only when no CR came just before it; after a CR it is a line
        // break.
        if (b <= kTermBksp || b == kTermClrri || b == kTermClrdn || (b == kTermLf && prev_ != kTermCr)) {
            control(b, bells);
        } else if (b == kTermLf) {
            run_ += "\r\n";
        } else if (b == kTermCr) {
            // The CR is only remembered; the LF branch adds both bytes, and a CR followed by
            // anything else leaves no trace on the screen.
            prev_ = b;
            continue;
        } else {
            run_.push_back(static_cast<char>(b));
        }
        prev_ = b;
    }
    // A read that ends in the first half of a double-byte character keeps it for the next read,
    // so the character is shown whole.
    std::size_t whole = 0;
    // The walk goes character by character from the start, because a trail byte can also lie in
    // the lead range: for B0 A1, looking at the last byte alone would wrongly hold back A1.
    while (whole < run_.size()) {
        const std::size_t len = platform::charLength(codePage_, run_, whole);
        if (len == 1 && whole + 1 == run_.size() && platform::isLeadByte(codePage_, run_.back()))
            break;
        whole += len;
    }
    if (whole < run_.size()) {
        // flush() empties run_, so the half character is set aside first and put back for the next
        // read to complete.
        const std::string held = run_.substr(whole);
        run_.resize(whole);
        flush();
        run_ = held;
    } else {
        flush();
    }
    return bells;
}

void TermStream::flush() {
    if (run_.empty())
        return;
    screen_.write(decode(codePage_, run_));
    run_.clear();
}

void TermStream::control(unsigned char b, int& bells) {
    // Pending text belongs at the caret as it was before this code, so it must be written before
    // the caret moves or the screen is cleared.
    flush();
    switch (b) {
    case kTermClr:
        screen_.clear();
        break;
    case kTermHome:
        screen_.home();
        break;
    case kTermGoxy:
        if (locateState_ == 0)
            locateState_ = 2;
        break;
    case kTermCsle:
        screen_.caretLeft();
        break;
    case kTermCsri:
        screen_.caretRight();
        break;
    case kTermCsup:
        screen_.caretUp();
        break;
    case kTermCsdn:
    case kTermLf:
        screen_.caretDown();
        break;
    case kTermBell:
        ++bells;
        break;
    case kTermBksp:
        screen_.backspace();
        break;
    case kTermClrri:
        screen_.clearToLineEnd();
        break;
    case kTermClrdn:
        screen_.clearToEnd();
        break;
    default:
        break;
    }
}

} // namespace kq
