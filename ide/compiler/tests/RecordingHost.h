// A compiler host for tests: records every call and answers with values the test sets.
#pragma once

#include <string>
#include <vector>

#include "ide/compiler/CompilerHost.h"

namespace kq::testing {

// Stands in for the IDE in compiler tests. What the compiler pushes to it, such as messages,
// editor moves and goto box entries, is stored in public fields for the test to check afterwards.
// What the compiler asks of it is answered from fields the test sets beforehand. Nothing here
// clears a record, so the lists grow in call order until the test empties them.
class RecordingHost : public CompilerHost {
public:
    struct Message {
        std::string text;
        std::string title;
    };
    std::vector<Message> messages;
    std::vector<int> gotoLines;
    std::vector<std::string> userWords;
    std::vector<std::pair<int, std::string>> statusPanels;
    std::vector<std::pair<GotoKind, std::string>> goToBoxItems;
    std::vector<std::pair<GotoKind, std::string>> goToBoxClears;
    std::vector<std::pair<std::string, std::string>> preprocessCalls;
    // Counts the moves, while the four fields below keep just the rectangle of the last one.
    int editorMoves = 0;
    int editorLeft = 0, editorTop = 0, editorWidth = 0, editorHeight = 0;
    bool gotoBoxesShown = false;

    // Answers.
    std::string preprocessResult;
    int tab = 1;
    int cellUnit = 42;
    int boardLeft = 0, boardWidth = 0, boardHeight = 0;

    void messageBox(const std::string& text, const std::string& title) override {
        messages.push_back({text, title});
    }
    void gotoLine(int line) override { gotoLines.push_back(line); }
    void setUserWordList(const std::string& word) override { userWords.push_back(word); }
    // Records both paths, writes no output file and returns the preset text. PreprocessingHost
    // overrides this with a real run, and its version leaves preprocessCalls empty.
    std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) override {
        preprocessCalls.emplace_back(outputPath, sysLibPath);
        return preprocessResult;
    }
    void moveEditor(int left, int top, int width, int height) override {
        ++editorMoves;
        editorLeft = left;
        editorTop = top;
        editorWidth = width;
        editorHeight = height;
    }
    void setStatusPanel(int panel, const std::string& text) override {
        statusPanels.emplace_back(panel, text);
    }
    void clearGotoBox(GotoKind box, const std::string& caption) override {
        goToBoxClears.emplace_back(box, caption);
    }
    void addGotoBoxItem(GotoKind box, const std::string& spelling) override {
        goToBoxItems.emplace_back(box, spelling);
    }
    void showGotoBoxes() override { gotoBoxesShown = true; }
    int selectedTab() override { return tab; }
    int ladderCellUnit() override { return cellUnit; }
    void boardRect(int& left, int& width, int& height) override {
        left = boardLeft;
        width = boardWidth;
        height = boardHeight;
    }
};

} // namespace kq::testing
