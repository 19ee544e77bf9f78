// Window layout by geometry: bars anchored to the margins, a pane between them, one filter per
// host however often it is attached, and which children fix-flicker makes see-through.
#include "framework/qt/CFxWindowsLayout.h"

#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Builds small widget trees, runs the layout calls on them and compares the resulting geometry and
// background attributes with exact values. Host is both the widget and its own layout: its
// resizeEvent places the two bars first and the pane last, because the pane's edges are measured
// from the bars. The stretching calls depend on an earlier Attach, which supplies the margins that
// an argument of -1 falls back to.
class Host : public QWidget, public CFxWindowsLayout {
public:
    Host() {
        top = new QPushButton("Top bar", this);
        bottom = new QLineEdit("Bottom bar", this);
        pane = new QTextEdit(this);
        pane->setPlainText("Pane");
        top->setGeometry(0, 0, 100, 24);
        bottom->setGeometry(0, 0, 100, 30);
        // The x of 3 differs from the left margin of 5, so the test can tell that stretching the
        // pane vertically leaves its x alone.
        pane->setGeometry(3, 40, 50, 50);
    }
    QPushButton* top;
    QLineEdit* bottom;
    QTextEdit* pane;
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override {
        ++resizes;
        AnchorTop(top, -1);
        StretchFromLeft(top, -1);
        StretchToRight(top, -1);
        AnchorBottom(bottom, -1);
        StretchFromLeft(bottom, -1);
        StretchToRight(bottom, -1);
        // Needs both bars in place: the pane's top becomes 7 + 24 + 2 = 33, and at a height of 400
        // its lower edge stops 2 above the bottom bar's y of 365.
        StretchBelow(pane, top, 2);
        StretchAbove(pane, bottom, 2);
    }
};

TEST(WindowsLayout, BarsAndPaneFollowTheHostSize) {
    Host host;
    host.resize(300, 200);
    host.show();
    QApplication::processEvents();
    host.Attach(&host, 5, 7, 9, 11, true);
    host.Attach(&host, 5, 7, 9, 11, true);
    EXPECT_EQ(CFxWindowsLayout::FilterCountOf(&host), 1);
    for (QSize size : {QSize(600, 400), QSize(420, 330)}) {
        // Drops the events counted while showing the host, so that a count of 1 proves the layout
        // does not resize its own host again.
        host.resizes = 0;
        host.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(host.resizes, 1);
        const int W = size.width(), H = size.height();
        EXPECT_EQ(host.top->geometry(), QRect(5, 7, W - 10, 24));
        EXPECT_EQ(host.bottom->geometry(), QRect(5, H - 30 - 5, W - 10, 30));
        EXPECT_EQ(host.pane->geometry().top(), 7 + 24 + 2);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1.
        EXPECT_EQ(host.pane->geometry().bottom() + 1, H - 30 - 5 - 2);
        EXPECT_EQ(host.pane->geometry().x(), 3);
    }
    kq::testing::saveScreen(host, "fx_windows_layout");
}

TEST(WindowsLayout, StretchToLeftOfAndUnattachedLayouts) {
    QWidget host;
    host.resize(300, 100);
    auto* a = new QLineEdit(&host);
    auto* b = new QPushButton("Go", &host);
    a->setGeometry(10, 10, 20, 20);
    b->setGeometry(200, 10, 60, 20);
    CFxWindowsLayout layout;
    layout.StretchToRight(a, -1); // not attached: nothing moves
    EXPECT_EQ(layout.StretchToLeftOf(a, b, -1), 0);
    EXPECT_EQ(a->geometry(), QRect(10, 10, 20, 20));
    layout.Attach(&host, 5, 5, 4, 5, false);
    // The -1 takes the gap of 4 from Attach's third argument, and a keeps its left edge at 10.
    EXPECT_EQ(layout.StretchToLeftOf(a, b, -1), 1);
    EXPECT_EQ(a->geometry(), QRect(10, 10, 200 - 10 - 4, 20));
    // A placed control goes on top of its siblings.
    b->setGeometry(100, 10, 60, 20);
    layout.AnchorTop(a, 12);
    EXPECT_EQ(host.children().last(), a);
}

TEST(WindowsLayout, FixFlickerMakesStaticsAndNonTabStopChecksSeeThrough) {
    QWidget host;
    auto* edit = new QLineEdit(&host);
    auto* push = new QPushButton("OK", &host);
    auto* label = new QLabel("Label", &host);
    auto* tabCheck = new QCheckBox("Tab", &host);
    auto* plainCheck = new QCheckBox("Plain", &host);
    // Without tab focus the check box counts as see-through; this has to be set before Attach,
    // which marks the children.
    plainCheck->setFocusPolicy(Qt::NoFocus);
    CFxWindowsLayout layout;
    layout.Attach(&host, 5, 5, 5, 5, true);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_FALSE(push->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_TRUE(label->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_FALSE(tabCheck->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_TRUE(plainCheck->testAttribute(Qt::WA_NoSystemBackground));
}

} // namespace
} // namespace kq
