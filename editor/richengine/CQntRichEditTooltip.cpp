// The rich edit's help tooltip: the phrase before the caret shows its help below the caret line.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"

#include <QFocusEvent>
#include <QWheelEvent>

namespace kq::qnt {

// Shows help for the phrase before the caret in a tip placed at screen coordinates. OnRenewEWindow
// looks up the text between the line's start and the caret in the table SetHelpTooltip fills, and
// an armed flag kept between calls decides whether a match may show. Losing focus clears that
// flag; scrolling only cuts the tip's duration.
void CQntRichEditCtrl::focusOutEvent(QFocusEvent* event) {
    m_tooltipArmed = 0;
    m_helpTip.hide();
    QTextEdit::focusOutEvent(event);
}

void CQntRichEditCtrl::HideTip() {
    m_helpTip.SetDuration(1);
}

void CQntRichEditCtrl::wheelEvent(QWheelEvent* event) {
    HideTip();
    QTextEdit::wheelEvent(event);
}

void CQntRichEditCtrl::scrollContentsBy(int dx, int dy) {
    // The tip does not move with the text; a purely sideways scroll leaves it up.
    if (dy != 0)
        HideTip();
    QTextEdit::scrollContentsBy(dx, dy);
}

void CQntRichEditCtrl::SetHelpTooltip(const std::string& phrase, const std::string& help) {
    // Phrases differing only in case share one entry, so later help replaces earlier.
    m_helpTable[platform::lowerAnsi(phrase)] = help;
}

int CQntRichEditCtrl::OnRenewEWindow(int key) {
    int s = 0, e = 0;
    GetSel(s, e);
    if (s < e)
        return 0;
    const int line = LineFromChar(s);
    int distance = -1;
    const std::string help =
        edt::FindHelpInPrefix(GetTextRange(LineIndex(line), s), m_helpTable, m_endChars, &distance);
    // Caret keys never arm the tip, but one armed earlier stays armed at larger distances until no
    // phrase is found.
    if (distance == 0 && key != edt::VK_LEFT && key != edt::VK_RIGHT && key != edt::VK_UP &&
        key != edt::VK_DOWN && key != edt::VK_HOME && key != edt::VK_END)
        m_tooltipArmed = 1;
    if (distance < 0) {
        m_tooltipArmed = 0;
        m_helpTip.SetDuration(1);
        return 0;
    }
    const QString text = FxToQString(help);
    // Help already showing keeps its place.
    if ((m_helpTip.isVisible() && m_helpTip.TipText() == text) || !m_tooltipArmed)
        return 0;
    m_helpTip.SetTipText(text);
    if (m_tooltipColour != -1)
        m_helpTip.SetBackColor(FxQColor(static_cast<COLORREF>(m_tooltipColour)));
    m_helpTip.SetDuration(300000);
    const QRect caret = cursorRect();
    QRect placed;
    QPoint at = viewport()->mapToGlobal(caret.topLeft());
    m_helpTip.ShowTipAt(&at, &placed, false, 0);
    const int fontPixel = m_engine ? m_engine->Environment().GetInt(kEnvFontPixel, 9) : 9;
    // With the fallback of 9, the tip lands 19 pixels below the caret's top.
    at = viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + fontPixel + 10));
    m_helpTip.ShowTipAt(&at, nullptr, false, 0);
    return 0;
}

} // namespace kq::qnt
