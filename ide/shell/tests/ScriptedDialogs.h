// Boxes and dialogs of the main window answered by the test, each recorded.
#pragma once

#include "ide/shell/ShellDialogs.h"

#include <QPrinter>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kq::shell::test {

class ScriptedDialogs : public ShellDialogs {
public:
    struct Shown {
        std::string text;
        std::string title;
    };
    link::MsgResult message(const std::string& text, const std::string& title, link::MsgIcon,
                            link::MsgButtons buttons) override {
        shown.push_back({text, title});
        if (buttons == link::MsgButtons::Ok)
            return link::MsgResult::Ok;
        return next() == link::MsgResult::Yes ? link::MsgResult::Yes : link::MsgResult::No;
    }
    link::MsgResult askYesNoCancel(const std::string& text, const std::string& title) override {
        shown.push_back({text, title});
        return next();
    }
    std::optional<std::string> openFile(const std::string& filter, const std::string&) override {
        fileDialogs.push_back("open " + filter);
        return nextFile();
    }
    std::optional<std::string> saveFile(const std::string& filter, const std::string&) override {
        fileDialogs.push_back("save " + filter);
        return nextFile();
    }
    // Print Setup notes the PDF place it offers and, when accepted, prints there or in the file
    // the test chose in its place.
    bool printerSetup(const std::string& pdfPath) override {
        fileDialogs.push_back("printer " + pdfPath);
        if (acceptPrinter) {
            pdf.setOutputFileName(QString::fromStdString(setupChoice.empty() ? pdfPath : setupChoice));
            chosen = true;
        }
        return acceptPrinter;
    }
    std::string setupChoice;
    bool printerChosen() override { return chosen; }
    void resetPrinter() override {
        ++printerResets;
        chosen = false;
    }
    bool acceptPrinter = true;
    bool chosen = true;
    int printerResets = 0;
    // A test that prints names the PDF file first.
    QPrinter& printer() override {
        pdf.setOutputFormat(QPrinter::PdfFormat);
        return pdf;
    }
    QPrinter pdf{QPrinter::HighResolution};
    // A modal dialog is counted and handed to the test, which may work it before it "closes".
    void runModal(QDialog& dialog) override {
        ++modals;
        if (onModal)
            onModal(dialog);
    }
    std::function<void(QDialog&)> onModal;

    std::vector<Shown> shown;
    std::vector<std::string> fileDialogs;
    std::deque<link::MsgResult> answers;
    std::deque<std::optional<std::string>> files;
    int modals = 0;

private:
    link::MsgResult next() {
        if (answers.empty())
            return link::MsgResult::Cancel;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> nextFile() {
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace kq::shell::test
