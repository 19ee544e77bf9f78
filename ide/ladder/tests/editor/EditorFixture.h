// The editor on a grid with a recording board host: the keys, rows, undo and search tests share it.
#pragma once

#include "../LadderFixture.h"
#include "ide/ladder/LadderEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq::ladder::test {

// Gives the editor tests a working editor without a window. A test places the cursor, sends a key
// and then reads the grid, the view, the undo ring and what the editor asked of its board host.
// The host counts or stores requests and answers several of the editor's questions from plain
// fields, so a test sets those fields before the key that needs them.
struct Prompt {
    int list, x, y;
    std::string text;
};

class RecordingBoard : public BoardHost {
public:
    void redrawLadder() override { ++redraws; }
    void drawCursor() override { ++cursorDraws; }
    void drawBlockSelection() override { ++selectionDraws; }
    int boardHeight() const override { return height; }
    void scrollBarChanged(int value, int maximum) override {
        scrollValue = value;
        scrollMax = maximum;
    }
    void focusBoard() override { ++focused; }
    void popupEditMenu() override { ++popups; }
    void setDropList(int list, int columns, const std::string& items) override {
        lists[list] = items;
        listColumns[list] = columns;
    }
    void promptInputLine(int list, int x, int y, const std::string& text) override {
        prompts.push_back({list, x, y, text});
    }
    // The test plays the user: it fills result before sending Key::Result, which makes the editor
    // take the typed text from here.
    std::string inputLineResult() override { return result; }
    void messageBox(const std::string& text, const std::string& title) override {
        messages.push_back({text, title, MessageIcon::Information});
    }
    void setStatusPanel(int panel, const std::string& text) override { panels[panel] = text; }
    void projectModified() override { ++modified; }
    bool monitoring() const override { return monitoringOn; }
    // The flag has to drop as well as the count rise, since monitoring() reports it back to the
    // editor.
    void stopMonitoring() override {
        monitoringOn = false;
        ++monitorStops;
    }
    void startMonitoring() override { monitoringOn = true; }
    // The board only raises this flag; a test that looks for a new request must lower it first.
    void setRedrawPending() override { redrawPending = true; }
    ElementCounts elementCounts() const override { return {}; }
    bool forcePopupPending() const override { return forcePending; }
    void monitorToolbarButton(int button) override { monitorButtons.push_back(button); }
    void showSearch() override { ++searchBoxes; }

    int height = 20000;
    int redraws = 0, cursorDraws = 0, selectionDraws = 0, focused = 0, popups = 0, modified = 0,
        monitorStops = 0, searchBoxes = 0;
    int scrollValue = 0, scrollMax = 1200;
    bool monitoringOn = false, redrawPending = false, forcePending = false;
    std::map<int, std::string> lists, panels;
    std::map<int, int> listColumns;
    std::vector<Prompt> prompts;
    std::vector<RecordedMessage> messages;
    std::vector<int> monitorButtons;
    std::string result;
};

// The editor is declared last because it is built from undo and board, which have to exist by
// then.
struct EditorBench : LadderBench {
    UndoRing undo;
    RecordingBoard board;
    LadderEditor editor{{grid, view, undo, aliases, usage, product}, board};

    // A board 19170 twips wide (unit 43) in the 16-column layout unless asked otherwise.
    explicit EditorBench(int columnMode = 0) {
        view.Csai = 400;
        view.ColumnMode = static_cast<uint8_t>(columnMode);
        // Layout and row gap are set before the metrics are computed. With unit 43 a symbol is 7 *
        // 43 = 301 high, a row 301 + 400 = 701 and a cell 23 * 43 = 989 wide, the figures the
        // tests calculate with.
        ComputeCellMetrics(view, 19170);
    }
    void at(int row, int column) { placeCursor(view, row, column); }
    void key(int code, int shift = 0) { editor.picBoard_KeyDown(code, shift); }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : messages())
            out.push_back(m.text);
        return out;
    }
    const std::vector<RecordedMessage>& messages() const { return board.messages; }
    // Kinds of a row's 16 cells as one line of digits and letters (0-9, then a = 10, b, c).
    std::string kinds(int row) const {
        std::string out;
        // Kind indexes these 13 characters, so it must lie in 0 to 12.
        for (int c = 0; c <= kLastProgramColumn; ++c)
            out += "0123456789abc"[grid.at(row, c).Kind];
        return out;
    }
};

} // namespace kq::ladder::test
