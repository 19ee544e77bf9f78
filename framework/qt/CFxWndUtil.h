// CFxWndUtil: the framework's small window and rectangle operations. A null widget is "not a live
// window"; the operations keep no state, so every call is static.
#pragma once

#include "framework/FxRect.h"

#include <string>
#include <vector>

class QWidget;

namespace kq {

// Window styles the framework reads or passes, with their platform values.
enum : unsigned {
    kWsChild = 0x40000000,
    kWsVisible = 0x10000000,
    kWsClipChildren = 0x02000000,
    kWsTabStop = 0x00010000,
    kWsOverlappedWindow = 0x00CF0000,
    kWsExToolWindow = 0x00000080,
    kWsExTransparent = 0x00000020,
};

class CFxWndUtil {
public:
    // Gives the widget its window: class name, parent, rectangle and style. A widget that has one
    // already is left alone (true).
    static bool CreateClassWindow(QWidget* window, const std::string& className, unsigned style,
                                  QWidget* parent, const FxRect& rect, unsigned exStyle);
    static bool HasWindow(const QWidget* window);

    // Direct children in z-order (bottom first); false and an empty list when there is none.
    static bool GetChildWindows(QWidget* window, std::vector<QWidget*>& list);
    static bool GetChildWindowsOf(QWidget* window, std::vector<QWidget*>& list) {
        return GetChildWindows(window, list);
    }
    static void UpdateChildren(QWidget* window);
    // Children whose class name (exact case) is in the "|"-separated filter, all for an empty one;
    // with recurse, also inside children that clip their own children.
    static void InvalidateChildren(QWidget* window, bool erase, const std::string& classFilter, bool recurse);

    static FxRect GetScreenRect(QWidget* window);
    static FxRect GetScreenRectOf(QWidget* window) { return GetScreenRect(window); }
    static FxRect GetRectInParent(QWidget* window);
    static FxRect GetRectInParentOf(QWidget* window) { return GetRectInParent(window); }
    static FxRect GetClientRect(QWidget* window);
    static FxSize GetClientSize(QWidget* window);
    static int GetWindowWidth(QWidget* window) { return GetScreenRect(window).width(); }
    static int GetWindowHeight(QWidget* window) { return GetScreenRect(window).height(); }
    static int GetWindowLeft(QWidget* window) { return GetScreenRect(window).left; }
    static FxSize GetWindowSize(QWidget* window);
    static FxSize GetWindowSizeOf(QWidget* window) { return GetWindowSize(window); }

    static std::string GetWindowText(QWidget* window, bool trim);
    static std::string GetWindowTextOf(QWidget* window, bool trim) { return GetWindowText(window, trim); }
    static void SetWindowText(QWidget* window, const std::string& text);
    static int GetWindowInt(QWidget* window);
    // The platform's class name of the control ("Static", "Button", "Edit", "ComboBox",
    // "SysListView32" for item views, "#32768" for a popup menu, ...), or
    // the one given at CreateClassWindow; at most 49 characters.
    static std::string GetClassName(const QWidget* window, bool lower);
    // Button styles: BS_PUSHBUTTON 0, BS_DEFPUSHBUTTON 1, BS_AUTOCHECKBOX 3, BS_AUTORADIOBUTTON 9,
    // BS_GROUPBOX 7, with WS_TABSTOP when the control takes the focus by tab.
    static unsigned GetStyle(const QWidget* window);
    static void AddStyle(QWidget* window, unsigned style);

    // Size to 0 x 0 and back, so the window lays itself out again.
    static void ForceResize(QWidget* window);
};

} // namespace kq
