// TermScreen: the receive pane's text as lines of characters with a caret, and the edits the
// screen codes make on it. A line break counts as one character, as in the pane.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kq {

class TermScreen {
public:
    // The pane holds at most this many characters less ten: a run that would reach this mark
    // starts a new screen, so the pane never grows without bound.
    static constexpr std::size_t kFullMark = 0xFFFF6;
    // The pane's own limit: what would grow it further (padding of a locate, a line down, a
    // space at a line's end) is cut there, so no stream from a module can exhaust the host.
    static constexpr std::size_t kPaneLimit = 0x100000;

    TermScreen() : lines_(1) {}

    // The run overwrites characters from the caret on, line breaks ('\n') included, and is
    // appended where the text ends; the caret ends after it. A run longer than a whole screen
    // shows its last screenful.
    void write(const std::u32string& run);
    void clear();
    void home() { line_ = column_ = 0; }
    void caretToEnd() {
        line_ = lines_.size() - 1;
        column_ = lines_[line_].size();
    }
    void caretLeft();
    void caretRight();
    void caretUp();
    void caretDown();
    void backspace();
    void clearToLineEnd();
    void clearToEnd();
    // Caret to (column, row); missing lines and columns are added as empty lines and spaces as far
    // as the limit allows, the caret staying after the last one added.
    void locate(std::size_t column, std::size_t row);

    std::size_t lineCount() const { return lines_.size(); }
    const std::u32string& line(std::size_t i) const { return lines_[i]; }
    std::size_t caretLine() const { return line_; }
    std::size_t caretColumn() const { return column_; }
    // Characters in the pane, line breaks included.
    std::size_t size() const { return size_; }
    // Bumped by every change, so a view knows when to repaint.
    unsigned long long revision() const { return revision_; }

private:
    void lineBreak();
    std::size_t room() const { return kPaneLimit - size_; }
    std::vector<std::u32string> lines_;
    std::size_t line_ = 0, column_ = 0;
    std::size_t size_ = 0;
    unsigned long long revision_ = 0;
};

} // namespace kq
