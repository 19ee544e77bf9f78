// The completion pop-up window.
#include "editor/engine/CEdtSuggestPopup.h"

#include "editor/engine/CEdtKCData.h"
#include "editor/engine/ScreenPlacement.h"
#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

namespace kq::edt {

// Shows completion candidates in a frameless tool-tip window that leaves the keyboard focus where
// it is, with an optional hint line under the list. SetCandidates fills the list and, when asked
// to place the window, decides on the hint, then sizes and positions everything. resizeEvent fits
// the list to the window and paintEvent draws the hint, both relying on GetListHeight and on the
// decision kept in m_showHint.
CEdtSuggestPopup::CEdtSuggestPopup(const QFont& font, CEdtSuggestHint* hint,
                                   std::function<std::uint32_t()> now)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_list(new QListWidget(this)), m_hint(hint), m_now(std::move(now)),
      m_hintFont(QStringLiteral("Tahoma")) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFont(font);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hintFont.setPointSize(7);
}

int CEdtSuggestPopup::GetListHeight() const {
    // Takes every row to be as high as the first.
    return m_list->count() == 0 ? 0 : m_list->sizeHintForRow(0) * m_list->count();
}

int CEdtSuggestPopup::Count() const {
    return m_list->count();
}
int CEdtSuggestPopup::CurrentRow() const {
    return m_list->currentRow();
}
void CEdtSuggestPopup::SetCurrentRow(int row) {
    m_list->setCurrentRow(row);
}
std::string CEdtSuggestPopup::CurrentText() const {
    const QListWidgetItem* item = m_list->currentItem();
    // Converted back to the ANSI code page, the form in which SetCandidates received it; empty
    // when no row is current.
    return item ? platform::fromUtf8(item->text().toStdString()) : std::string();
}

void CEdtSuggestPopup::SetCandidates(const std::vector<std::string>& items, bool place, int x, int y,
                                     int lineHeight, bool above, const std::string& hintText) {
    m_list->clear();
    int w = 0;
    const QFontMetrics fm(m_list->font());
    for (const std::string& item : items) {
        const QString text = QString::fromUtf8(platform::toUtf8(item));
        m_list->addItem(text);
        w = std::max(w, fm.horizontalAdvance(text));
    }
    m_hintText = hintText;
    // Without placing, only the texts change; the window's geometry and m_showHint stay as last
    // set.
    if (!place)
        return;
    const QFontMetrics hm(m_hintFont);
    const QString hint = QString::fromUtf8(hintText.c_str());
    // Without a hint object the hint is always shown.
    m_showHint = m_hint == nullptr || m_hint->IsSuggestHintShown(m_now());
    if (m_showHint)
        w = std::max(w, hm.horizontalAdvance(hint));
    // Five rows of 16 pixels and a hint of 10 give 80 + 10 + 7 = 97.
    const int height = GetListHeight() + (m_showHint ? hm.height() : 0) + 7;
    setGeometry(PlaceBesideLine(QSize(w + 11, height), QRect(x, y, 1, lineHeight), above));
}

void CEdtSuggestPopup::resizeEvent(QResizeEvent*) {
    // The list stops where its rows end, or it would cover the hint painted below it.
    m_list->setGeometry(0, 0, width(), GetListHeight());
}

void CEdtSuggestPopup::paintEvent(QPaintEvent*) {
    // The hint's period runs from the first time a pop-up is seen.
    if (m_hint)
        m_hint->Start(m_now());
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 250, 250));
    // A pop-up sized without the hint has no room for it: drawn, it would show cut in half.
    if (!m_showHint)
        return;
    p.setFont(m_hintFont);
    p.setPen(QColor(145, 145, 145));
    // drawText takes the baseline, so the ascent is added to put the top of the hint just under
    // the list.
    p.drawText(QPoint(0, GetListHeight() + QFontMetrics(m_hintFont).ascent()),
               QString::fromUtf8(m_hintText.c_str()));
}

} // namespace kq::edt
