// Prompts that tests answer: message boxes are recorded, the colour and print dialogs answer as
// the test says.
#pragma once

#include "editor/engine/CEdtPrompts.h"
#include "editor/richengine/CFxTextAmendAction.h"

#include <functional>
#include <string>
#include <vector>

namespace kq::qnt::testing {

class RecordingPrompts : public edt::CEdtPrompts {
public:
    void Message(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + "|" + text);
    }
    bool Question(const std::string&, const std::string&) override { return true; }
    bool ChooseColor(QColor& colour) override { return chooseColor ? chooseColor(colour) : false; }
    bool PrintDialog(QPrinter& printer, int minPage, int maxPage) override {
        dialogPages = maxPage - minPage + 1;
        return printDialog ? printDialog(printer) : false;
    }
    void OpenFolder(const std::string&) override {}

    std::vector<std::string> messages;
    std::function<bool(QColor&)> chooseColor;
    std::function<bool(QPrinter&)> printDialog;
    int dialogPages = 0;
};

// A clipboard that lives in the test.
class TestClipboard : public FxClipboard {
public:
    std::string GetText() override { return text; }
    bool SetText(const std::string& t) override {
        text = t;
        return true;
    }
    std::string text;
};

} // namespace kq::qnt::testing
