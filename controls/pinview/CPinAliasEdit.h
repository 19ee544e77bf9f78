// The in-place edit of the pin list's Note cells.
#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

namespace kq {

class CPinAliasEdit : public QLineEdit {
public:
    explicit CPinAliasEdit(QWidget* parent = nullptr);

    int pendingRow = -1, pendingColumn = -1; // the cell the next placement targets
    int storedRow = -1, storedColumn = -1;   // the cell the current text belongs to
    std::string text;                        // the last text typed, untrimmed, in the code page
    bool committed = true;                   // no typed change outstanding
    bool suppress = false;                   // the dialog itself is setting the text

    // Sets the text without taking it as typing.
    void SetTextQuietly(const std::string& bytes);
    // Writes an outstanding change into its cell and hides the edit; true when it did.
    std::function<bool()> commit;
    std::function<void()> enterPressed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace kq
