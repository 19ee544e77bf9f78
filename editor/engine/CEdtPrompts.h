// What the engine asks of the user or the desktop outside its own windows: message boxes,
// questions, the colour and print dialogs, opening a folder. The engine window shows them with
// Qt; a test puts a recorder in its place.
#pragma once

#include <string>

class QColor;
class QPrinter;
class QWidget;

namespace kq::edt {

class CEdtPrompts {
public:
    virtual ~CEdtPrompts() = default;
    // A message box with an OK button. Texts are in the ANSI code page.
    virtual void Message(const std::string& text, const std::string& caption) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Question(const std::string& text, const std::string& caption) = 0;
    // The colour dialog; true and the colour when the user chose one.
    virtual bool ChooseColor(QColor& colour) = 0;
    // The print dialog over a printer whose pages minPage..maxPage were laid out; true when the
    // user confirmed (the printer then holds the choice, its page range included).
    virtual bool PrintDialog(QPrinter& printer, int minPage, int maxPage) = 0;
    // Opens a folder in the desktop's file manager.
    virtual void OpenFolder(const std::string& path) = 0;
};

class CEdtQtPrompts : public CEdtPrompts {
public:
    void Message(const std::string& text, const std::string& caption) override;
    bool Question(const std::string& text, const std::string& caption) override;
    bool ChooseColor(QColor& colour) override;
    bool PrintDialog(QPrinter& printer, int minPage, int maxPage) override;
    void OpenFolder(const std::string& path) override;
};

} // namespace kq::edt
