// The ladder board picBoard with its scroll bar vsbMain: the drawing in a back buffer, and the
// keys, mouse and wheel that go to the ladder editor.
#pragma once

#include "ide/ladder/BoardDrawing.h"
#include "ide/ladder/BoardHost.h"
#include "ide/ladder/LadderEditor.h"
#include "ide/ladder/qt/WheelNotches.h"

#include <QFont>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <functional>
#include <string>

namespace kq::ladder {

// What the board asks of the main window; unset hooks do nothing (texts in the ANSI code page).
struct BoardShellHooks {
    std::function<void(const std::string& text, const std::string& title)> messageBox;
    std::function<void(int panel, const std::string& text)> setStatusPanel;
    std::function<void()> projectModified;
    std::function<bool()> monitoring;
    std::function<void()> stopMonitoring;
    std::function<void()> startMonitoring;
    std::function<void()> setRedrawPending;
    std::function<bool()> forcePopupPending;
    std::function<void()> monitorCellClick;
    std::function<void(int button)> monitorToolbarButton;
    std::function<void()> popupEditMenu;
    std::function<void()> showSearch;
    std::function<ElementCounts()> elementCounts;
};

class LadderBoard : public QWidget, public BoardHost {
public:
    LadderBoard(const LadderEditorParts& parts, const BoardMonitorState& monitor, QWidget* parent = nullptr);

    QScrollBar* vsbMain;
    BoardShellHooks hooks;

    LadderEditor& editor() { return editor_; }
    const BoardDrawing& drawing() const { return drawing_; }
    // The back buffer as last drawn; the window shows it on every repaint.
    const QImage& image() const { return image_; }
    // Draws on the back buffer with the board's font and pen mode, then shows it.
    void paintOnBoard(const std::function<void(BoardCanvas&)>& draw);

    // The main window's share: redraw, and the compiler's "ERROR" mark (twips) until the next one.
    void redraw() { redrawLadder(); }
    void addErrorMark(int x, int y);
    void picBoard_GotFocus() { drawCursor(); }

    // BoardHost.
    void redrawLadder() override;
    void drawCursor() override;
    void drawBlockSelection() override;
    int boardHeight() const override { return height() * 15; }
    void scrollBarChanged(int value, int maximum) override;
    void focusBoard() override;
    void popupEditMenu() override;
    void setDropList(int list, int columns, const std::string& items) override;
    void promptInputLine(int list, int x, int y, const std::string& text) override;
    std::string inputLineResult() override;
    void messageBox(const std::string& text, const std::string& title) override;
    void setStatusPanel(int panel, const std::string& text) override;
    void projectModified() override;
    bool monitoring() const override;
    void stopMonitoring() override;
    void startMonitoring() override;
    void setRedrawPending() override;
    ElementCounts elementCounts() const override;
    bool forcePopupPending() const override;
    void monitorCellClick() override;
    void monitorToolbarButton(int button) override;
    void showSearch() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab belongs to the board

private:
    LadderEditor editor_;
    BoardDrawing drawing_;
    QImage image_;
    bool xorPen_ = false;
    WheelNotches wheel_;
};

// The modifier state of the board's key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int boardShift(Qt::KeyboardModifiers modifiers);

} // namespace kq::ladder
