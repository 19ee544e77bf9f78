// The ladder toolbar's buttons and their pictures.
#include "ide/ladder/qt/LadderToolbar.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

namespace kq::ladder {

namespace {

// Fills a tool bar with numbered actions and shows one of two sets of them. The index, stored as
// each action's data, ties the parts together: picture draws by it, kButtonTips names by it, the
// click callback receives it and ladderToolbarButton finds the action by it. buildLadderToolbar
// creates the actions before it sets tips and visibility, and both of those can be called again
// later to change language or set. A new index needs a picture case, a tip row and a place in the
// set tests.
bool isSeparator(int index) {
    return index == 2 || index == 14 || index == 17 || index == 20 || index == 22 || index == 25;
}
// Button 1 belongs to both sets. The separators between these buttons are left to
// separatesMonitoringSet.
bool inMonitoringSet(int index) {
    return index == 1 || index == 18 || index == 19 || index == 21 || index == 23 || index == 24 ||
           index == 26;
}
// The separators between the monitoring set's groups: with the editing set they would only trail it.
bool separatesMonitoringSet(int index) {
    return index == 17 || index == 20 || index == 22 || index == 25;
}

// What each button places or does, named with its key where one does the same.
struct ButtonTip {
    int index;
    const char* english;
    const char* korean; // UTF-8
};
// One row for each index that is not a separator; 2, 14, 17, 20, 22 and 25 have none. The Korean
// texts are read with fromUtf8, so this source must be stored and compiled as UTF-8.
constexpr ButtonTip kButtonTips[] = {
    {1, "Find", "찾기"},
    {3, "Normally open contact (F3)", "a접점 (F3)"},
    {4, "Normally closed contact (F4)", "b접점 (F4)"},
    {5, "Horizontal wire (F5)", "가로선 (F5)"},
    {6, "Vertical link (F6)", "세로선 (F6)"},
    {7, "Output coil (F7)", "출력 코일 (F7)"},
    {8, "Instruction box (F8)", "명령어 박스 (F8)"},
    {9, "Counter (F9)", "카운터 (F9)"},
    {10, "Rising edge, DF (F11)", "상승 에지 DF (F11)"},
    {11, "Falling edge, DFN (F12)", "하강 에지 DFN (F12)"},
    {12, "Not (/)", "반전 NOT (/)"},
    {13, "END rung", "END Rung"},
    {15, "Insert rung", "Rung 삽입"},
    {16, "Delete rung", "Rung 삭제"},
    {18, "Show values in hexadecimal", "값을 16진수로 보기"},
    {19, "Show values in decimal", "값을 10진수로 보기"},
    {21, "Data Modify", "데이터 변경"},
    {23, "Ladder Logic Run", "레더로직 Run"},
    {24, "Ladder Logic Stop", "레더로직 Stop"},
    {26, "Ladder Monitor off", "Ladder 모니터링 중지"},
};

// A picture drawn on a grid of 20 units, the wire level at y = 10, scaled to the toolbar's size so
// that the element it places can be told at a glance.
QIcon picture(int index) {
    QPixmap pm(kLadderToolbarIconSize, kLadderToolbarIconSize);
    // A new pixmap has undefined content, so it must be filled before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // At 24 pixels the factor is 1.2: x = 10 lands on 12, and pen widths and letter sizes grow
    // with it.
    p.scale(kLadderToolbarIconSize / 20.0, kLadderToolbarIconSize / 20.0);
    p.setPen(QPen(Qt::black, 1));
    const auto wire = [&](int x1, int x2) { p.drawLine(x1, 10, x2, 10); };
    // Puts the thin pen back, so wires and slashes drawn after a bar do not come out thick.
    const auto bar = [&](int x) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(x, 5, x, 15);
        p.setPen(QPen(Qt::black, 1));
    };
    const auto letters = [&](const char* text) {
        QFont f = p.font();
        // The size is in grid units, so 9 becomes 10.8 pixels on the finished picture.
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::fromLatin1(text));
    };
    switch (index) {
    case 1: // search
        p.drawEllipse(3, 3, 9, 9);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(11, 11, 17, 17);
        break;
    case 3:
    case 4:
        wire(1, 7);
        wire(13, 19);
        bar(7);
        bar(13);
        // The normally closed contact is the open one plus a slash between its two bars.
        if (index == 4)
            p.drawLine(12, 5, 8, 15);
        break;
    case 5:
        wire(1, 19);
        break;
    case 6:
        p.drawLine(10, 2, 10, 18);
        wire(1, 10);
        break;
    case 7:
        wire(1, 6);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. This arc
        // runs from the top down the left side, the next from the bottom up the right side, which
        // gives a pair of round brackets.
        p.drawArc(5, 4, 6, 12, 90 * 16, 180 * 16);
        p.drawArc(9, 4, 6, 12, -90 * 16, 180 * 16);
        break;
    case 8:
        wire(1, 3);
        p.drawRect(3, 5, 15, 10);
        break;
    case 9:
        letters("C");
        p.drawRect(2, 3, 16, 14);
        break;
    case 10:
    case 11:
        wire(1, 19);
        p.setPen(QPen(Qt::black, 2));
        // The whole step, as the board draws it: low to high for the rising edge, high to low for
        // the falling one.
        p.drawPolyline(QPolygon({QPoint(6, index == 10 ? 15 : 5), QPoint(10, index == 10 ? 15 : 5),
                                 QPoint(10, index == 10 ? 5 : 15), QPoint(14, index == 10 ? 5 : 15)}));
        break;
    case 12:
        wire(1, 8);
        wire(12, 19);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(12, 5, 8, 15);
        break;
    case 13:
        letters("END");
        break;
    case 15:
        letters("+R");
        break;
    case 16:
        letters("-R");
        break;
    case 18:
        letters("HEX");
        break;
    case 19:
        letters("DEC");
        break;
    case 21:
        letters("D=");
        break;
    case 23:
        // The brush fills the triangle; without it only the outline would show.
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(16, 10), QPoint(5, 17)}));
        break;
    case 24:
        p.fillRect(5, 5, 10, 10, Qt::darkRed);
        break;
    case 26:
        letters("OFF");
        break;
    // An index without a picture gives a fully transparent icon.
    default:
        break;
    }
    return QIcon(pm);
}

} // namespace

// Each connection keeps its own copy of `click`, so whatever the callback refers to must live as
// long as the bar's actions.
void buildLadderToolbar(QToolBar& bar, std::function<void(int)> click) {
    bar.setIconSize(QSize(kLadderToolbarIconSize, kLadderToolbarIconSize));
    for (int index = 1; index <= kLadderToolbarButtons; ++index) {
        // The text is empty at first; setLadderToolbarTips fills it in once all the actions exist.
        QAction* action = isSeparator(index) ? bar.addSeparator() : bar.addAction(picture(index), QString());
        action->setObjectName(QStringLiteral("tbrLadder%1").arg(index));
        action->setData(index);
        // Separators carry an index too, so that they can be shown and hidden, but they are never
        // connected to the callback.
        if (!isSeparator(index))
            QObject::connect(action, &QAction::triggered, &bar, [click, index] { click(index); });
    }
    setLadderToolbarTips(bar, false);
    showLadderToolbarSet(bar, false);
}

void setLadderToolbarTips(QToolBar& bar, bool korean) {
    for (const ButtonTip& tip : kButtonTips)
        if (QAction* action = ladderToolbarButton(bar, tip.index)) {
            const QString text = QString::fromUtf8(korean ? tip.korean : tip.english);
            action->setToolTip(text);
            // The text is set along with the tooltip so that the action also has a name where its
            // text is shown instead of its icon.
            action->setText(text);
        }
}

QAction* ladderToolbarButton(const QToolBar& bar, int index) {
    for (QAction* action : bar.actions())
        if (action->data().toInt() == index)
            return action;
    return nullptr;
}

// Sets every button's visibility anew, so it does not matter which set was showing. With
// monitoring on, 2 and 14 are hidden and 17 shown; with it off, 14 is shown and 17 and 18 hidden.
void showLadderToolbarSet(QToolBar& bar, bool monitoring) {
    for (int index = 1; index <= kLadderToolbarButtons; ++index) {
        QAction* action = ladderToolbarButton(bar, index);
        if (!action)
            continue;
        if (separatesMonitoringSet(index))
            action->setVisible(monitoring);
        else
            action->setVisible(index == 1 || (monitoring ? inMonitoringSet(index) : index <= 16));
    }
}

} // namespace kq::ladder
