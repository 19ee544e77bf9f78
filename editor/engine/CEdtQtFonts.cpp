// Measuring the editor fonts with Qt and converting cells to Qt text.
#include "editor/engine/CEdtQtFonts.h"

#include "platform/CodePage.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace kq::edt {

int CharsetOfCodePage(int codePage) {
    switch (codePage) {
    case 949:
        return 129;
    case 932:
        return 128;
    case 936:
        return 134;
    case 950:
        return 136;
    default:
        return 0;
    }
}

namespace {

// A size in points as pixels at the screen's resolution, as the text is drawn on screen.
int pointsToPixels(int points) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, static_cast<int>(points * dpi / 72.0 + 0.5));
}

QFont makeFont(const std::string& face, int points) {
    QFont f(QString::fromUtf8(platform::toUtf8(face)));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(pointsToPixels(points > 0 ? points : 9));
    f.setKerning(false);
    return f;
}

} // namespace

QString UsedFontFamily(const std::string& face) {
    return QFontInfo(makeFont(face, 9)).family();
}

CEdtQtFonts::CEdtQtFonts() {
    SetFonts("Courier New", 9);
}

void CEdtQtFonts::SetFonts(const std::string& face, int points) {
    // The code page may have changed since the cells were last converted.
    for (bool& done : m_singleDone)
        done = false;
    m_double.clear();
    m_normal = makeFont(face, points);
    m_bold = m_normal;
    m_bold.setBold(true);
    // A fixed-pitch font advances by a whole number of pixels per character, so that a run of
    // characters drawn at once stands exactly on the cells the editor measured.
    m_monospaced = QFontInfo(m_normal).fixedPitch();
    if (m_monospaced) {
        for (QFont* f : {&m_normal, &m_bold}) {
            const qreal advance = QFontMetricsF(*f).horizontalAdvance(QLatin1Char('0'));
            f->setLetterSpacing(QFont::AbsoluteSpacing, std::max<qreal>(1, qRound(advance)) - advance);
        }
    }
    m_bar = QFont(QStringLiteral("Tahoma"));
    m_bar.setPixelSize(pointsToPixels(8));
}

int CEdtQtFonts::CharWidth(unsigned char c) {
    const QString& text = CellText(0, c);
    if (text.isEmpty())
        return QFontMetrics(m_normal).horizontalAdvance(QLatin1Char(' '));
    return QFontMetrics(m_normal).horizontalAdvance(text);
}

int CEdtQtFonts::DoubleByteWidth() {
    // A double-byte character is as wide as two of the font's digits; the glyph is drawn in its
    // own cell, so a fallback font of another advance never shifts the text after it.
    return 2 * QFontMetrics(m_normal).horizontalAdvance(QLatin1Char('0'));
}

int CEdtQtFonts::DisplayCharset() {
    return CharsetOfCodePage(platform::ansiCodePage());
}

int CEdtQtFonts::BarDigitWidth() {
    return QFontMetrics(m_bar).horizontalAdvance(QLatin1Char('9'));
}

const QString& CEdtQtFonts::CellText(unsigned char lead, unsigned char ch) {
    if (lead == 0) {
        if (!m_singleDone[ch]) {
            m_singleDone[ch] = true;
            if (ch >= 0x20 && ch < 0x7F)
                m_single[ch] = QString(QLatin1Char(static_cast<char>(ch)));
            else if (ch >= 0x80 && !platform::isLeadByte(ch))
                m_single[ch] = QString::fromUtf8(platform::toUtf8(std::string(1, static_cast<char>(ch))));
        }
        return m_single[ch];
    }
    const unsigned key = (static_cast<unsigned>(lead) << 8) | ch;
    auto it = m_double.find(key);
    if (it == m_double.end()) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(ch)};
        it = m_double.insert(key, QString::fromUtf8(platform::toUtf8(std::string(bytes, 2))));
    }
    return it.value();
}

} // namespace kq::edt
