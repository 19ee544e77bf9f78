// What the compiler shows the user, asks of the editor control and reads of the main window.
// The GUI implements it; tests record the calls.
#pragma once

#include <string>

#include "ide/compiler/CompilerTables.h"

namespace kq {

class CompilerHost {
public:
    virtual ~CompilerHost() = default;

    // A message box with the information icon and an OK button.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    // The editor control: caret to a 1-based line, user word for colouring, the preprocessor.
    virtual void gotoLine(int line) = 0;
    virtual void setUserWordList(const std::string& word) = 0;
    // Runs the preprocessor on the editor's text; the empty text on success, else the message.
    virtual std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) = 0;
    // Places the editor control (twips).
    virtual void moveEditor(int left, int top, int width, int height) = 0;
    // Status bar panel (1-based, as the main window numbers them).
    virtual void setStatusPanel(int panel, const std::string& text) = 0;
    // The three goto drop-down boxes: empty one and set its caption, add a name, show all three.
    virtual void clearGotoBox(GotoKind box, const std::string& caption) = 0;
    virtual void addGotoBoxItem(GotoKind box, const std::string& spelling) = 0;
    virtual void showGotoBoxes() = 0;
    // Main window facts the compiler decides on.
    virtual int selectedTab() = 0; // 1 BASIC, 2 LADDER, 3 Mnemonic
    virtual int ladderCellUnit() = 0;
    // The ladder board's rectangle in twips, where the editor moves after a compile.
    virtual void boardRect(int& left, int& width, int& height) = 0;
};

// A host that does nothing and answers with defaults: for callers that want no user interface.
class SilentCompilerHost : public CompilerHost {
public:
    void messageBox(const std::string&, const std::string&) override {}
    void gotoLine(int) override {}
    void setUserWordList(const std::string&) override {}
    std::string preprocess(const std::string&, const std::string&) override { return {}; }
    void moveEditor(int, int, int, int) override {}
    void setStatusPanel(int, const std::string&) override {}
    void clearGotoBox(GotoKind, const std::string&) override {}
    void addGotoBoxItem(GotoKind, const std::string&) override {}
    void showGotoBoxes() override {}
    int selectedTab() override { return 1; }
    int ladderCellUnit() override { return 42; }
    void boardRect(int& left, int& width, int& height) override { left = width = height = 0; }
};

} // namespace kq
