// Window and rectangle operations over Qt widgets.
#include "framework/qt/CFxWndUtil.h"

#include "framework/FxStrings.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace kq {

namespace {

// These dynamic properties hold what Qt has no field for. A valid class property also marks the
// widget as created, which is what HasWindow tests.
const char* const kClassProperty = "fxClassName";
const char* const kStyleProperty = "fxStyle";

// Right and bottom are exclusive here, while QRect::right() is the last column inside: x = 10 and
// width 100 give 110, not 109. Width and height are therefore added by hand.
FxRect toRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

bool CFxWndUtil::HasWindow(const QWidget* window) {
    return window && window->property(kClassProperty).isValid();
}

bool CFxWndUtil::CreateClassWindow(QWidget* window, const std::string& className, unsigned style,
                                   QWidget* parent, const FxRect& rect, unsigned exStyle) {
    if (!window)
        return false;
    if (HasWindow(window))
        return true;
    window->setProperty(kClassProperty, QString::fromStdString(className));
    window->setProperty(kStyleProperty, style);
    // The present flags are read first because setParent below replaces them all. With a parent,
    // the Qt::Window bit is cleared so the widget is embedded; without one, it is set so the
    // widget stands alone.
    Qt::WindowFlags flags = window->windowFlags();
    if (exStyle & kWsExToolWindow)
        flags |= Qt::Tool;
    window->setParent(parent, parent ? (flags & ~Qt::Window) : (flags | Qt::Window));
    // Comes after setParent, because the rectangle is relative to the new parent.
    window->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    window->setWindowTitle(QString());
    // setParent hides the widget, so showing it has to be the last step.
    if (style & kWsVisible)
        window->show();
    return true;
}

// The list is cleared before the null test, so old entries do not survive a failed call.
bool CFxWndUtil::GetChildWindows(QWidget* window, std::vector<QWidget*>& list) {
    list.clear();
    if (!window)
        return false;
    // Dialogs and tool windows owned by this widget are also among its QObject children;
    // isWindow() leaves them out because they are not placed inside it.
    for (QObject* child : window->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            list.push_back(static_cast<QWidget*>(child));
    return !list.empty();
}

// Paints each direct child before returning, through repaint(), whereas InvalidateChildren only
// schedules the painting with update().
void CFxWndUtil::UpdateChildren(QWidget* window) {
    std::vector<QWidget*> children;
    GetChildWindows(window, children);
    for (QWidget* child : children)
        child->repaint();
}

void CFxWndUtil::InvalidateChildren(QWidget* window, bool erase, const std::string& classFilter,
                                    bool recurse) {
    NameSet names;
    FxSplitToNameSet(classFilter, names, "|", true);
    std::vector<QWidget*> children;
    GetChildWindows(window, children);
    for (QWidget* child : children) {
        // A child that the filter rejects is skipped together with everything inside it, since the
        // recursion below is not reached.
        if (!names.empty() && !names.count(GetClassName(child, false)))
            continue;
        // Qt always erases what it repaints, so the erase flag has nothing left to choose.
        child->update();
        // The clip bit comes from the stored style, so a container is entered only if
        // CreateClassWindow or AddStyle gave it that bit.
        if (recurse && (GetStyle(child) & kWsClipChildren))
            InvalidateChildren(child, erase, classFilter, true);
    }
}

// A top-level window is measured with its frame and title bar. A child has no such frame, so its
// origin is mapped to the screen and its own size used.
FxRect CFxWndUtil::GetScreenRect(QWidget* window) {
    if (!window)
        return {};
    if (window->isWindow())
        return toRect(window->frameGeometry());
    return toRect(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

// Four times -1 means there is no rectangle in a parent: a null widget, one without a parent, or a
// top-level window, even if that is owned by another.
FxRect CFxWndUtil::GetRectInParent(QWidget* window) {
    if (!window || !window->parentWidget() || window->isWindow())
        return {-1, -1, -1, -1};
    return toRect(window->geometry());
}

FxRect CFxWndUtil::GetClientRect(QWidget* window) {
    if (!window)
        return {};
    return {0, 0, window->width(), window->height()};
}

FxSize CFxWndUtil::GetClientSize(QWidget* window) {
    const FxRect r = GetClientRect(window);
    return {r.width(), r.height()};
}

// Built on the screen rectangle, so a top-level window's frame is counted; GetClientSize leaves it
// out.
FxSize CFxWndUtil::GetWindowSize(QWidget* window) {
    const FxRect r = GetScreenRect(window);
    return {r.width(), r.height()};
}

// Picks the text by control type and falls back to the window title for the rest. SetWindowText
// goes through the same types, so a new one belongs in both chains.
std::string CFxWndUtil::GetWindowText(QWidget* window, bool trim) {
    if (!window)
        return {};
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(window))
        text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(window))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        text = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(window))
        text = group->title();
    else if (auto* combo = qobject_cast<QComboBox*>(window))
        text = combo->currentText();
    else if (auto* rich = qobject_cast<QTextEdit*>(window))
        text = rich->toPlainText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(window))
        text = plain->toPlainText();
    else
        text = window->windowTitle();
    // Trimming works on the converted bytes, not on the QString.
    std::string bytes = FxFromQString(text);
    return trim ? FxTrimText(bytes) : bytes;
}

void CFxWndUtil::SetWindowText(QWidget* window, const std::string& text) {
    if (!window)
        return;
    const QString q = FxToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(window))
        edit->setText(q);
    else if (auto* label = qobject_cast<QLabel*>(window))
        label->setText(q);
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(q);
    else if (auto* group = qobject_cast<QGroupBox*>(window))
        group->setTitle(q);
    else if (auto* combo = qobject_cast<QComboBox*>(window)) {
        // A combo box that is not editable keeps its current choice; the new text is dropped.
        if (combo->isEditable())
            combo->setEditText(q);
    } else if (auto* rich = qobject_cast<QTextEdit*>(window))
        rich->setPlainText(q);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(window))
        plain->setPlainText(q);
    else
        window->setWindowTitle(q);
}

int CFxWndUtil::GetWindowInt(QWidget* window) {
    return FxAtoi(GetWindowText(window, true));
}

// A name given at CreateClassWindow wins over the type tests. Attach and InvalidateChildren
// compare these strings exactly, so changing one changes which controls they select.
std::string CFxWndUtil::GetClassName(const QWidget* window, bool lower) {
    if (!window)
        return {};
    std::string name;
    const QVariant given = window->property(kClassProperty);
    if (given.isValid())
        name = given.toString().toStdString();
    else if (qobject_cast<const QLabel*>(window))
        name = "Static";
    else if (qobject_cast<const QAbstractButton*>(window) || qobject_cast<const QGroupBox*>(window))
        name = "Button";
    else if (qobject_cast<const QLineEdit*>(window) || qobject_cast<const QPlainTextEdit*>(window))
        name = "Edit";
    else if (qobject_cast<const QTextEdit*>(window))
        name = "RichEdit20A";
    else if (qobject_cast<const QComboBox*>(window))
        name = "ComboBox";
    else if (qobject_cast<const QAbstractItemView*>(window))
        name = "SysListView32";
    else if (qobject_cast<const QMenu*>(window))
        name = "#32768";
    else
        name = window->metaObject()->className();
    // The limit also applies to given names and to Qt's own: of a 60-character name the first 49
    // remain.
    if (name.size() > 49)
        name.resize(49);
    return lower ? platform::lowerAnsi(name) : name;
}

// Joins the stored bits with those read from the widget's present state. The result is not written
// back, so focus policy and button kind are looked up again on each call.
unsigned CFxWndUtil::GetStyle(const QWidget* window) {
    if (!window)
        return 0;
    unsigned style = window->property(kStyleProperty).toUInt();
    if (window->isVisible())
        style |= kWsVisible;
    if (!window->isWindow())
        style |= kWsChild;
    // Tests the tab bit alone: Qt::StrongFocus contains it, Qt::ClickFocus does not.
    if (window->focusPolicy() & Qt::TabFocus)
        style |= kWsTabStop;
    if (qobject_cast<const QCheckBox*>(window))
        style |= 3; // BS_AUTOCHECKBOX
    else if (qobject_cast<const QRadioButton*>(window))
        style |= 9; // BS_AUTORADIOBUTTON
    else if (qobject_cast<const QGroupBox*>(window))
        style |= 7; // BS_GROUPBOX
    else if (auto* push = qobject_cast<const QPushButton*>(window); push && push->isDefault())
        style |= 1; // BS_DEFPUSHBUTTON
    return style;
}

// Starts from the stored property and not from GetStyle(), which would freeze passing state, such
// as being visible, into the stored style.
void CFxWndUtil::AddStyle(QWidget* window, unsigned style) {
    if (window)
        window->setProperty(kStyleProperty, window->property(kStyleProperty).toUInt() | style);
}

// Resizing to the size a widget already has causes no resize event, so the size is really changed
// and then restored.
void CFxWndUtil::ForceResize(QWidget* window) {
    if (!window)
        return;
    // Must be saved before the first resize, which overwrites it.
    const QSize size = window->size();
    window->resize(0, 0);
    window->raise();
    window->resize(size);
    window->raise();
}

} // namespace kq
