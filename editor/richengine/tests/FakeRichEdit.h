// A rich edit as plain bytes for tests of the engine's logic: paragraphs separated by CR,
// positions in units (a double-byte character and a paragraph end count one), colours per unit.
#pragma once

#include "editor/richengine/FxRichEditText.h"
#include "editor/richengine/RichText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kq::qnt::testing {

// Holds a text, its per-unit colours and one selection in memory, so logic written against the
// control interface can run without a widget. Text is stored as bytes while every position passed
// in or out counts units, so the methods convert between the two wherever they touch the bytes.
// The colour list keeps exactly one entry per unit, and the selection stays ordered and inside the
// text; both setting and replacing text preserve this.
class FakeRichEdit : public FxRichEditText {
public:
    explicit FakeRichEdit(const std::string& text = "") { SetText(text); }

    void SetText(const std::string& text) {
        m_text.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The CR of a CRLF pair is dropped and its LF becomes the CR, so "a\r\nb" is stored as
            // "a\rb", three units.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            m_text.push_back(text[i] == '\n' ? '\r' : text[i]);
        }
        m_colours.assign(static_cast<std::size_t>(Units()), 0);
        m_s = m_e = 0;
    }
    const std::string& Text() const { return m_text; }
    int Units() const { return FxRichTextLength(m_text); }
    COLORREF ColourAt(int unit) const { return m_colours[static_cast<std::size_t>(unit)]; }

    int GetLineCount() const override {
        return static_cast<int>(std::count(m_text.begin(), m_text.end(), '\r')) + 1;
    }
    int LineIndex(int line) const override {
        if (line == -1)
            line = LineFromChar(-1);
        if (line < 0 || line >= GetLineCount())
            return -1;
        int unit = 0, seen = 0;
        for (std::size_t i = 0; i < m_text.size() && seen < line; i += charLen(i)) {
            ++unit;
            if (m_text[i] == '\r')
                ++seen;
        }
        return unit;
    }
    int LineLength(int line) const override {
        if (line == -1)
            line = LineFromChar(-1);
        const int first = LineIndex(line);
        if (first < 0)
            return 0;
        const int next = line + 1 < GetLineCount() ? LineIndex(line + 1) - 1 : Units();
        return next - first;
    }
    int LineFromChar(int pos) const override {
        if (pos < 0)
            pos = m_s;
        const std::size_t end = FxRichTextByteOffset(m_text, pos);
        // Counts the CRs before the position, so the unit holding a CR still belongs to the line
        // it ends.
        return static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<long>(end), '\r'));
    }
    void GetSel(int& start, int& end) const override {
        start = m_s;
        end = m_e;
    }
    void SetSel(int start, int end) override {
        const int n = Units();
        // A negative end means the end of the text, so (0, -1) selects everything. An end before
        // the start collapses to the start: (5, 2) becomes (5, 5) in a text of five or more units.
        if (end < 0 || end > n)
            end = n;
        m_s = std::clamp(start, 0, n);
        m_e = std::clamp(end, m_s, n);
    }
    std::string GetTextRange(int start, int end) const override {
        const std::size_t a = FxRichTextByteOffset(m_text, start), b = FxRichTextByteOffset(m_text, end);
        return b > a ? m_text.substr(a, b - a) : std::string();
    }
    void ReplaceSel(const std::string& text) override {
        // A temporary control brings the line ends into stored form before the units are counted.
        FakeRichEdit normal(text);
        const std::string& in = normal.m_text;
        const std::size_t a = FxRichTextByteOffset(m_text, m_s), b = FxRichTextByteOffset(m_text, m_e);
        m_text.replace(a, b - a, in);
        const int added = FxRichTextLength(in);
        // Colours are swapped over the same unit range as the text, which keeps both in step; new
        // units start at 0. The caret ends behind the inserted text.
        m_colours.erase(m_colours.begin() + m_s, m_colours.begin() + m_e);
        m_colours.insert(m_colours.begin() + m_s, static_cast<std::size_t>(added), 0);
        m_s = m_e = m_s + added;
        ++replacements;
    }
    void SetRangeColor(int start, int end, COLORREF colour) override {
        for (int u = std::max(0, start); u < std::min(end, Units()); ++u)
            m_colours[static_cast<std::size_t>(u)] = colour;
    }
    void SetRedraw(bool) override {}
    bool SetChangeNotify(bool on) override {
        const bool was = notify;
        notify = on;
        return was;
    }
    void PosFromChar(int pos, int& x, int& y) const override {
        const int line = LineFromChar(pos);
        x = (pos - LineIndex(line)) * 8;
        y = line * 16;
    }

    bool notify = true;
    int replacements = 0;

private:
    // The index must be the first byte of a character; from a trail byte the length would be
    // misread.
    std::size_t charLen(std::size_t i) const {
        return FxRichTextByteOffset(std::string_view(m_text).substr(i), 1);
    }
    std::string m_text;
    std::vector<COLORREF> m_colours;
    int m_s = 0, m_e = 0;
};

} // namespace kq::qnt::testing
