// The empty ladder board.
#include "ide/shell/LadderBoard.h"

#include "ide/shell/MainLayout.h"

#include <QPainter>

namespace kq::shell {

namespace {
// The board paints its background, the power rail and the error marks from a view state it only
// refers to, which must therefore outlive it. Marks are kept in twips and turned into pixels while
// painting; adding one requests a repaint, and redraw() drops them all first.
QColor qcolor(const ladder::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}
} // namespace

LadderBoard::LadderBoard(const ladder::LadderViewState& view, QWidget* parent)
    : QWidget(parent), vsbMain(new QScrollBar(Qt::Vertical, this)), view_(view) {
    setObjectName(QStringLiteral("picBoard"));
    vsbMain->setObjectName(QStringLiteral("vsbMain"));
    setFocusPolicy(Qt::StrongFocus);
}

void LadderBoard::addErrorMark(int x, int y) {
    errorMarks_.emplace_back(x, y);
    update();
}

void LadderBoard::redraw() {
    errorMarks_.clear();
    update();
}

void LadderBoard::resizeEvent(QResizeEvent*) {
    const int w = width() * kTwipsPerPixel;
    const int h = height() * kTwipsPerPixel;
    // At 800 pixels wide, w is 12000 twips, so the bar starts at pixel 779 and is 17 wide. A board
    // lower than 410 twips gets height 0, not a negative one.
    vsbMain->setGeometry((w - 310) / kTwipsPerPixel, 345 / kTwipsPerPixel, 255 / kTwipsPerPixel,
                         std::max(0, h - 410) / kTwipsPerPixel);
}

void LadderBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qcolor(view_.palette.BoardColor));
    p.setPen(QPen(qcolor(view_.palette.InkColor), 2));
    const int rail = ladder::leftRailX(view_) / kTwipsPerPixel;
    p.drawLine(rail, 0, rail, height());
    p.setPen(QColor(255, 0, 0));
    for (const auto& [x, y] : errorMarks_)
        p.drawText(x / kTwipsPerPixel, y / kTwipsPerPixel, QStringLiteral("ERROR"));
}

} // namespace kq::shell
