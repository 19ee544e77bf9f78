// The display style of an option set: character widths, line height, derived colours and the
// keyword tables that drawing, editing, colouring and completion read.
#pragma once

#include "editor/engine/EdtCharCell.h"
#include "framework/FxSystemUtil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq::edt {

using WordTable = std::unordered_map<std::string, std::string>;

// What the style needs of fonts. The view supplies one that measures with its real fonts; the
// engine alone measures with fixed widths, which keeps it usable and testable without a display.
class CEdtStyleMeasurer {
public:
    virtual ~CEdtStyleMeasurer() = default;
    // The fonts to measure with from now on: the face, the size in points.
    virtual void SetFonts(const std::string& face, int points) = 0;
    // Width of the one-byte character c (1..255) in the normal font.
    virtual int CharWidth(unsigned char c) = 0;
    // Width of one double-byte character in the normal font.
    virtual int DoubleByteWidth() = 0;
    // The character set of the display's default font (129 Hangul, 128 Shift-JIS, 136 Big5, ...).
    virtual int DisplayCharset() = 0;
    // Width of the digit "9" in the line-number bar's font (Tahoma, 8 points).
    virtual int BarDigitWidth() = 0;
};

class CEdtFixedMeasurer : public CEdtStyleMeasurer {
public:
    CEdtFixedMeasurer(int single = 8, int doubleByte = 16, int charset = 129)
        : m_single(single), m_double(doubleByte), m_charset(charset) {}
    void SetFonts(const std::string&, int) override {}
    int CharWidth(unsigned char) override { return m_single; }
    int DoubleByteWidth() override { return m_double; }
    int DisplayCharset() override { return m_charset; }
    int BarDigitWidth() override { return 6; }

private:
    int m_single, m_double, m_charset;
};

// blend(a, b, t) per channel: a + (b - a) * t in floating point, fraction dropped towards zero.
COLORREF FxBlendColor(COLORREF a, COLORREF b, double t);
inline COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}
inline int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
inline int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr int kClassSlots = 30;
constexpr int kColorClassCount = 9;

class CEdtDisplayStyle {
public:
    CEdtDisplayStyle();
    CEdtDisplayStyle(const CEdtDisplayStyle&) = delete;
    CEdtDisplayStyle& operator=(const CEdtDisplayStyle&) = delete;
    virtual ~CEdtDisplayStyle();

    // The measurer used by the rebuild; none means fixed widths. The style does not own it.
    void SetMeasurer(CEdtStyleMeasurer* measurer) { m_measurer = measurer; }

    void DeriveColors();
    void SetFonts();
    void MeasureCharacters();
    void MeasureLineNumberBar();

    int GetCellWidth(const EdtCharCell& cell, int x) const {
        if (cell.lead != 0 || cell.ch == 0)
            return m_dbcsWidth;
        if (cell.ch == 9) {
            const int stop = TabStop();
            return stop - x % stop;
        }
        return m_charWidths[cell.ch];
    }
    // The distance between tab stops, never below 1 (a tab size or a space width of 0 would
    // otherwise divide by zero).
    int TabStop() const { return std::max(1, m_tabSize * m_charWidths[32]); }
    COLORREF GetBackColor(int, int) const { return m_backColor; }
    void AddKeywords(const std::vector<std::string>& words, int);
    void CopyWordTables(const CEdtDisplayStyle& other);

    // Measured.
    int m_charWidths[256] = {};
    int m_dbcsWidth = 16;
    int m_displayCharset = 0;
    int m_barWidth = 0;
    // Derived.
    COLORREF m_inverseBack = 0;
    COLORREF m_barBack = 0;
    COLORREF m_barNumber = 0;
    COLORREF m_barBorder = 0;
    COLORREF m_divider = 0;
    // Applied from the options.
    int m_lineHeight = 16;
    COLORREF m_backColor = 0xFFFFFF;
    std::string m_fontFace;
    int m_fontSize = 9;
    int m_tabSize = 3;
    int m_acceptKeyIndex = 0;
    COLORREF m_selectionBack = 0;
    COLORREF m_selectionText = 0;
    COLORREF m_classColors[kClassSlots] = {};
    int m_classBold[kClassSlots] = {};
    // Keyword lists: identifiers without their trailing "(" (colouring, case correction), and
    // every word exactly as listed (completion).
    WordTable m_keywords;
    WordTable m_allWords;

private:
    CEdtStyleMeasurer* m_measurer = nullptr;
    CEdtFixedMeasurer m_fixed;
    CEdtStyleMeasurer& measurer() { return m_measurer ? *m_measurer : m_fixed; }
};

} // namespace kq::edt
