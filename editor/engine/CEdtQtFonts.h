// The fonts of an option set, measured and drawn with Qt: the normal and bold text fonts, the
// line-number font, and the Qt strings of single cells.
#pragma once

#include "editor/engine/CEdtDisplayStyle.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

namespace kq::edt {

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

// The Windows character set of the display font for a code page (129 Hangul, 128 Shift-JIS, 134
// GB2312, 136 Big5, 0 ANSI).
int CharsetOfCodePage(int codePage);

// The family the text is drawn in for a face name: the face itself when installed, else the
// fixed-width family that stands in for it.
QString UsedFontFamily(const std::string& face);

class CEdtQtFonts : public CEdtStyleMeasurer {
public:
    CEdtQtFonts();
    void SetFonts(const std::string& face, int points) override;
    int CharWidth(unsigned char c) override;
    int DoubleByteWidth() override;
    int DisplayCharset() override;
    int BarDigitWidth() override;

    const QFont& Normal() const { return m_normal; }
    const QFont& Bold() const { return m_bold; }
    const QFont& Bar() const { return m_bar; }
    // Every character of the text font has the same whole-pixel advance.
    bool Monospaced() const { return m_monospaced; }
    // The character of a cell (one byte, or a lead and a trail byte) as Qt text.
    const QString& CellText(unsigned char lead, unsigned char ch);

private:
    QFont m_normal;
    QFont m_bold;
    QFont m_bar;
    bool m_monospaced = false;
    QString m_single[256];
    bool m_singleDone[256] = {};
    QHash<unsigned, QString> m_double;
};

} // namespace kq::edt
