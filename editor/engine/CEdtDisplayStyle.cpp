// Rebuilding the display style: derived colours, fonts, character widths, the bar width, and the
// keyword tables.
#include "editor/engine/CEdtDisplayStyle.h"

#include "editor/engine/EngineText.h"

namespace kq::edt {

// Turns the options applied to a style into what drawing needs: blended colours, measured widths
// and word tables. The measuring methods share one measurer, so SetFonts has to run before them
// for the widths to fit the chosen face and size. As a blend example, 255 towards 0 by 0.063 gives
// 238.935, kept as 238.
COLORREF FxBlendColor(COLORREF a, COLORREF b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(x + (y - x) * t); };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

CEdtDisplayStyle::CEdtDisplayStyle() {
    for (int c = 1; c < 256; ++c)
        m_charWidths[c] = 8;
    // A tab has no fixed width; GetCellWidth works it out from x, so -1 is only a marker.
    m_charWidths[9] = -1;
}

CEdtDisplayStyle::~CEdtDisplayStyle() = default;

void CEdtDisplayStyle::DeriveColors() {
    const COLORREF b = m_backColor;
    const COLORREF t = m_classColors[0];
    m_barBack = FxBlendColor(b, t, 0.063);
    m_barNumber = FxBlendColor(b, t, 0.4);
    m_barBorder = FxBlendColor(b, t, 0.081);
    m_divider = FxBlendColor(b, t, 0.346);
    m_inverseBack = RGB(255 - GetRValue(b), 255 - GetGValue(b), 255 - GetBValue(b));
    m_selectionBack = m_inverseBack;
    m_selectionText = b;
}

void CEdtDisplayStyle::SetFonts() {
    measurer().SetFonts(m_fontFace, m_fontSize);
}

void CEdtDisplayStyle::MeasureCharacters() {
    CEdtStyleMeasurer& m = measurer();
    m_displayCharset = m.DisplayCharset();
    for (int c = 1; c < 256; ++c)
        m_charWidths[c] = c == 9 ? -1 : m.CharWidth(static_cast<unsigned char>(c));
    m_dbcsWidth = m.DoubleByteWidth();
}

void CEdtDisplayStyle::MeasureLineNumberBar() {
    // With the fixed measurer's digit width of 6 this gives 6 * 6 + 5 = 41 pixels.
    m_barWidth = 6 * measurer().BarDigitWidth() + 5;
}

void CEdtDisplayStyle::AddKeywords(const std::vector<std::string>& words, int) {
    for (const std::string& word : words) {
        const std::string lower = LowerAscii(word);
        m_allWords[lower] = word;
        std::string bare = word;
        std::string bareLower = lower;
        // Key and spelling are shortened together: "Print(" stays whole in m_allWords under
        // "print(", while m_keywords gets "Print" under "print".
        while (!bare.empty() && bare.back() == '(') {
            bare.pop_back();
            bareLower.pop_back();
        }
        if (IsIdentifierText(bare) || bare.empty())
            m_keywords[bareLower] = bare;
    }
}

void CEdtDisplayStyle::CopyWordTables(const CEdtDisplayStyle& other) {
    m_keywords = other.m_keywords;
    m_allWords = other.m_allWords;
}

} // namespace kq::edt
