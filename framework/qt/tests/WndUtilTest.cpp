// Window utilities: child lists, rectangles of top-level and vanished windows, texts read as
// numbers, class windows, and invalidation filtered by class name.
#include "framework/qt/CFxWndUtil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Drives the static window helpers on real widgets and checks what they return for children,
// top-level windows, deleted windows and null. PaintCounter and ResizeCounter count the events
// they receive, so their tests first show the window, run the event loop and zero the counters;
// only then does a count belong to the helper under test. CreateClassWindow gives a plain widget a
// class name, which GetClassName reports and InvalidateChildren filters by.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(WndUtil, ChildrenRectanglesAndMissingWindows) {
    QWidget top;
    top.setGeometry(50, 60, 300, 200);
    std::vector<QWidget*> list{&top};
    // The list starts with a stale entry: a window without children gives false and also empties
    // the list.
    EXPECT_FALSE(CFxWndUtil::GetChildWindows(&top, list));
    EXPECT_TRUE(list.empty());
    auto* a = new QLabel("a", &top);
    auto* b = new QLineEdit(&top);
    a->setGeometry(10, 20, 30, 40);
    top.show();
    QApplication::processEvents();
    ASSERT_TRUE(CFxWndUtil::GetChildWindows(&top, list));
    EXPECT_EQ(list, (std::vector<QWidget*>{a, b}));

    // A top-level window has no parent to measure from and answers -1 on all four sides, unlike
    // the zeros given for a window that is gone.
    EXPECT_EQ(CFxWndUtil::GetRectInParent(&top), (FxRect{-1, -1, -1, -1}));
    // Right and bottom are exclusive edges: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(CFxWndUtil::GetRectInParent(a), (FxRect{10, 20, 40, 60}));
    EXPECT_EQ(CFxWndUtil::GetClientSize(a), (FxSize{30, 40}));
    EXPECT_EQ(CFxWndUtil::GetWindowWidth(a), 30);
    const FxRect screen = CFxWndUtil::GetScreenRect(a);
    const FxRect parent = CFxWndUtil::GetScreenRect(&top);
    // The top-level rectangle includes the window frame, so the label's offset is its x of 10 plus
    // the width of the frame's left edge.
    EXPECT_EQ(screen.left - parent.left, 10 + top.geometry().x() - top.frameGeometry().x());

    QPointer<QWidget> gone = new QLabel("x", &top);
    // Deleting the label resets the QPointer, so the helpers below receive null.
    delete gone.data();
    EXPECT_EQ(CFxWndUtil::GetScreenRect(gone), (FxRect{0, 0, 0, 0}));
    EXPECT_EQ(CFxWndUtil::GetWindowWidth(gone), 0);
}

TEST(WndUtil, WindowTextsAsNumbersAndClassNames) {
    QLineEdit edit;
    edit.setText("  42 mm");
    // Leading blanks are skipped and reading stops at the first character that is no digit; a text
    // without a number gives 0.
    EXPECT_EQ(CFxWndUtil::GetWindowInt(&edit), 42);
    EXPECT_EQ(CFxWndUtil::GetWindowText(&edit, false), "  42 mm");
    EXPECT_EQ(CFxWndUtil::GetWindowText(&edit, true), "42 mm");
    edit.setText("abc");
    EXPECT_EQ(CFxWndUtil::GetWindowInt(&edit), 0);
    edit.setText("-17x");
    EXPECT_EQ(CFxWndUtil::GetWindowInt(&edit), -17);
    EXPECT_EQ(CFxWndUtil::GetClassName(&edit, false), "Edit");
    QLabel label;
    // The second argument asks for the name in lower case.
    EXPECT_EQ(CFxWndUtil::GetClassName(&label, true), "static");
    QListWidget list;
    EXPECT_EQ(CFxWndUtil::GetClassName(&list, true), "syslistview32");
    QMenu menu;
    EXPECT_EQ(CFxWndUtil::GetClassName(&menu, false), "#32768");
}

TEST(WndUtil, ClassWindowsAreMadeOnceEach) {
    QWidget one, two;
    EXPECT_TRUE(
        CFxWndUtil::CreateClassWindow(&one, "XSample", kWsOverlappedWindow, nullptr, {0, 0, 120, 80}, 0));
    // The rectangle holds edges, not a size, so this window is 20 by 20. Using a class name a
    // second time must succeed as well.
    EXPECT_TRUE(
        CFxWndUtil::CreateClassWindow(&two, "XSample", kWsOverlappedWindow, nullptr, {5, 5, 25, 25}, 0));
    EXPECT_EQ(CFxWndUtil::GetClassName(&one, false), "XSample");
    EXPECT_EQ(CFxWndUtil::GetClassName(&two, false), "XSample");
    EXPECT_EQ(one.size(), QSize(120, 80));
    // The second call on a window that has one already changes nothing.
    EXPECT_TRUE(CFxWndUtil::CreateClassWindow(&one, "Other", 0, nullptr, {0, 0, 10, 10}, 0));
    EXPECT_EQ(CFxWndUtil::GetClassName(&one, false), "XSample");
    EXPECT_EQ(one.size(), QSize(120, 80));
}

class ResizeCounter : public QWidget {
public:
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};

TEST(WndUtil, ForceResizeLaysTheWindowOutTwice) {
    ResizeCounter w;
    w.resize(120, 90);
    w.show();
    QApplication::processEvents();
    w.resizes = 0;
    CFxWndUtil::ForceResize(&w);
    // No event loop runs in between, so both resize events arrive during the call, and the window
    // ends at its old size.
    EXPECT_EQ(w.resizes, 2);
    EXPECT_EQ(w.size(), QSize(120, 90));
    CFxWndUtil::ForceResize(nullptr);
}

TEST(WndUtil, InvalidateChildrenFollowsTheClassFilter) {
    QWidget host;
    host.resize(200, 100);
    auto* s = new PaintCounter(&host);
    auto* b = new PaintCounter(&host);
    auto* lower = new PaintCounter(&host);
    auto* e = new PaintCounter(&host);
    CFxWndUtil::CreateClassWindow(s, "Static", kWsChild | kWsVisible, &host, {0, 0, 40, 40}, 0);
    CFxWndUtil::CreateClassWindow(b, "Button", kWsChild | kWsVisible, &host, {40, 0, 80, 40}, 0);
    // Differs from the filter's "Static" only in case, to show that class names are matched
    // exactly.
    CFxWndUtil::CreateClassWindow(lower, "static", kWsChild | kWsVisible, &host, {80, 0, 120, 40}, 0);
    CFxWndUtil::CreateClassWindow(e, "Edit", kWsChild | kWsVisible, &host, {120, 0, 160, 40}, 0);
    host.show();
    QApplication::processEvents();
    for (auto* w : {s, b, lower, e})
        w->paints = 0;
    // The four children lie side by side without overlapping; otherwise repainting one could also
    // paint a neighbour and spoil the zero counts.
    CFxWndUtil::InvalidateChildren(&host, true, "Static|Button", false);
    QApplication::processEvents();
    EXPECT_GT(s->paints, 0);
    EXPECT_GT(b->paints, 0);
    EXPECT_EQ(lower->paints, 0);
    EXPECT_EQ(e->paints, 0);
}

} // namespace
} // namespace kq
