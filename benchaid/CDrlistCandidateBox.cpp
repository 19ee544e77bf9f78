// Filling, sizing and drawing the candidate box.
#include "benchaid/CDrlistCandidateBox.h"

#include "benchaid/DrlistFont.h"
#include "framework/qt/CFxWndUtil.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace kq {

const QColor CDrlistCandidateBox::kFrame(150, 150, 150);
const QColor CDrlistCandidateBox::kHintText(130, 130, 230);

namespace {

constexpr int kHintMargin = 4; // before the hint, and kept after it where the box grows for it

QString hintText() {
    return QStringLiteral("Press <Tab> key");
}

// The width of a box that shows the hint whole, in the face it is drawn with.
int hintWidth() {
    return kHintMargin + QFontMetrics(DrlistFont(8)).horizontalAdvance(hintText()) + kHintMargin;
}

} // namespace

CDrlistCandidateBox::CDrlistCandidateBox(QWidget* host)
    : QWidget(host), list_(new CDrlistCandidateList(this)) {
    setObjectName(QStringLiteral("CanddsBox"));
    setFocusPolicy(Qt::NoFocus);
}

void CDrlistCandidateBox::Open(int x, int y, const CDrlistSpec& spec) {
    // Laid out large first, so that the rows and their widths are measured without clipping.
    setGeometry(x, y, 1300, 1300);
    list_->setGeometry(0, 0, 0, 0);
    const int rows = list_->Fill(spec);
    const QSize row = list_->RowSize();
    const QWidget* host = parentWidget();

    int listHeight = row.height() * rows + 5;
    int width = std::max(row.width() + 5, 90);
    const int available = host->height() - y - 20;
    if (listHeight > available) {
        listHeight = available;
        width += 25; // room for the vertical scroll bar
    }
    // Where Tahoma is missing its stand-in may be wider: the box then grows to show the hint whole.
    width = std::max(width, hintWidth());
    if (x + width + 15 > host->width())
        x = host->width() - width - 15;

    setGeometry(x, y, width, listHeight + kHintHeight);
    raise();
    list_->setGeometry(3, 1, width - 4, listHeight - 2);
    list_->scrollToTop();
    list_->show();
    show();
}

void CDrlistCandidateBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(kFrame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(DrlistFont(8));
    p.setPen(kHintText);
    p.drawText(QRect(QPoint(kHintMargin, height() - kHintHeight), rect().bottomRight()),
               Qt::AlignLeft | Qt::AlignTop, hintText());
}

} // namespace kq
