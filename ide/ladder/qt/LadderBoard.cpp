// The board window: back buffer, scroll bar, and events handed to the ladder editor.
#include "ide/ladder/qt/LadderBoard.h"

#include "benchaid/BenchAid.h"
#include "ide/ladder/qt/QtBoardCanvas.h"
#include "platform/qt/DrlistVirtualKey.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <vector>

namespace kq::ladder {

// Connects the Qt window to the ladder editor and the drawing code. Key, mouse and scroll events
// are translated into the editor's codes and units and passed to editor_. Drawing goes into image_
// through paintOnBoard, and paintEvent merely copies that image to the screen. What the editor
// asks of its surroundings, such as messages or monitoring, is passed on through hooks that may be
// unset.
int boardShift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

LadderBoard::LadderBoard(const LadderEditorParts& parts, const BoardMonitorState& monitor, QWidget* parent)
    : QWidget(parent), vsbMain(new QScrollBar(Qt::Vertical, this)), editor_(parts, *this),
      drawing_(parts.grid, parts.view, parts.aliases, monitor) {
    setObjectName(QStringLiteral("picBoard"));
    vsbMain->setObjectName(QStringLiteral("vsbMain"));
    vsbMain->setRange(0, parts.view.ScrollMax);
    vsbMain->setPageStep(10);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background before a paint, which works because paintEvent covers
    // the whole widget with the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(vsbMain, &QScrollBar::valueChanged, this, [this](int value) { editor_.setScrollValue(value); });
}

// Common path of the drawing methods: draw works on the back buffer, then update schedules the
// repaint. Before the first resize there is no image and the call does nothing.
void LadderBoard::paintOnBoard(const std::function<void(BoardCanvas&)>& draw) {
    if (image_.isNull())
        return;
    QFont boardFont = font();
    {
        // The inner block ends the canvas before the font is handed back and the repaint is
        // requested.
        QtBoardCanvas canvas(image_, boardFont, xorPen_);
        draw(canvas);
    }
    // The drawing changes the board's font size as a picture box's printing does.
    setFont(boardFont);
    update();
}

void LadderBoard::redrawLadder() {
    paintOnBoard([this](BoardCanvas& c) { drawing_.RedrawLadder(c); });
}

// The status text is collected while drawing and shown afterwards; an empty one leaves the panel
// as it was.
void LadderBoard::drawCursor() {
    std::string status;
    paintOnBoard([&](BoardCanvas& c) { status = drawing_.DrawCursor(c); });
    if (!status.empty())
        setStatusPanel(3, status);
}

void LadderBoard::drawBlockSelection() {
    paintOnBoard([this](BoardCanvas& c) { drawing_.DrawBlockSelection(c); });
}

void LadderBoard::addErrorMark(int x, int y) {
    paintOnBoard([x, y](BoardCanvas& c) {
        // The mark must appear in plain red, so XOR drawing is switched off first.
        c.setXorPen(false);
        c.text(x, y, "ERROR", Rgb{255, 0, 0});
    });
}

void LadderBoard::resizeEvent(QResizeEvent*) {
    // Positions are in units of 1/15 pixel. A window of 800 by 600 pixels is 12000 by 9000 units
    // and puts the scroll bar at x 779, y 23, with width 17 and height 572.
    const int w = width() * 15, h = height() * 15;
    vsbMain->setGeometry((w - 310) / 15, 345 / 15, 255 / 15, std::max(0, h - 410) / 15);
    QImage resized(size(), QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi, which fixes the size of text drawn into the image
    // whatever the screen's own resolution.
    resized.setDotsPerMeterX(3780);
    resized.setDotsPerMeterY(3780);
    // A new QImage has undefined contents, so it is filled before use. The old picture is not
    // carried over, hence the full redraw below.
    resized.fill(toQColor(editor_.view().palette.BoardColor));
    image_ = resized;
    redrawLadder();
}

void LadderBoard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void LadderBoard::keyPressEvent(QKeyEvent* event) {
    // The result key is caught before the general translation, and only without modifiers.
    if (event->key() == kDrlistResultKey && event->modifiers() == Qt::NoModifier) {
        editor_.picBoard_KeyDown(Key::Result, 0);
        return;
    }
    const int code = DrlistVirtualKey(*event);
    // A code of 0 means the key has no counterpart for the editor, and it is dropped.
    if (code != 0)
        editor_.picBoard_KeyDown(code, boardShift(event->modifiers()));
}

namespace {
// Buttons add up as bits: left and right held together give 3. A press passes the one button that
// changed, a move passes those held down.
int boardButton(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}
} // namespace

void LadderBoard::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position() * 15;
    editor_.picBoard_MouseDown(boardButton(event->button()), boardShift(event->modifiers()), at.x(), at.y());
}

void LadderBoard::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() * 15;
    editor_.picBoard_MouseMove(boardButton(event->buttons()), boardShift(event->modifiers()), at.x(), at.y());
}

void LadderBoard::mouseDoubleClickEvent(QMouseEvent*) {
    monitorCellClick();
}

void LadderBoard::wheelEvent(QWheelEvent* event) {
    if (!isVisible() || !isEnabled())
        return;
    const int notches = wheel_.add(event->angleDelta().y());
    // The editor gets one call per notch: a result of -2 leads to two calls with -1.
    for (int k = 0; k < std::abs(notches); ++k)
        editor_.VzcWheel1_WheelMoved(notches > 0 ? 1 : -1);
}

void LadderBoard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    picBoard_GotFocus();
}

void LadderBoard::scrollBarChanged(int value, int maximum) {
    // Without the blocker, setting the bar would emit valueChanged and call back into the editor
    // that asked for the change.
    const QSignalBlocker quiet(vsbMain);
    // The maximum goes first because setValue limits the value to the current range.
    vsbMain->setMaximum(maximum);
    vsbMain->setValue(value);
}

void LadderBoard::focusBoard() {
    setFocus();
}

void LadderBoard::setDropList(int list, int columns, const std::string& items) {
    bnhDrlistSetList(list, columns, items.c_str());
}

void LadderBoard::promptInputLine(int list, int x, int y, const std::string& text) {
    bnhDrlistPrompt(list, this, x, y, text.c_str());
}

std::string LadderBoard::inputLineResult() {
    std::vector<char> buffer(kBnhTextBufferSize, ' ');
    kq::bnhDrlistGetResult(buffer.data(), buffer.size());
    // The text ends at the first zero byte, so the rest of the blank-filled buffer is dropped.
    return std::string(buffer.data());
}

// Here and in the methods below an unset hook is skipped, so the board also works without a main
// window around it.
void LadderBoard::messageBox(const std::string& text, const std::string& title) {
    if (hooks.messageBox)
        hooks.messageBox(text, title);
}
void LadderBoard::setStatusPanel(int panel, const std::string& text) {
    if (hooks.setStatusPanel)
        hooks.setStatusPanel(panel, text);
}
void LadderBoard::projectModified() {
    if (hooks.projectModified)
        hooks.projectModified();
}
bool LadderBoard::monitoring() const {
    // Without a hook the answer is false, the same as not monitoring.
    return hooks.monitoring && hooks.monitoring();
}
void LadderBoard::stopMonitoring() {
    if (hooks.stopMonitoring)
        hooks.stopMonitoring();
}
void LadderBoard::startMonitoring() {
    if (hooks.startMonitoring)
        hooks.startMonitoring();
}
void LadderBoard::setRedrawPending() {
    if (hooks.setRedrawPending)
        hooks.setRedrawPending();
}
ElementCounts LadderBoard::elementCounts() const {
    // Without a hook the counts are a value-initialized ElementCounts.
    return hooks.elementCounts ? hooks.elementCounts() : ElementCounts{};
}
bool LadderBoard::forcePopupPending() const {
    return hooks.forcePopupPending && hooks.forcePopupPending();
}
void LadderBoard::monitorCellClick() {
    if (hooks.monitorCellClick)
        hooks.monitorCellClick();
}
void LadderBoard::monitorToolbarButton(int button) {
    if (hooks.monitorToolbarButton)
        hooks.monitorToolbarButton(button);
}
void LadderBoard::popupEditMenu() {
    if (hooks.popupEditMenu)
        hooks.popupEditMenu();
}
void LadderBoard::showSearch() {
    if (hooks.showSearch)
        hooks.showSearch();
}

} // namespace kq::ladder
