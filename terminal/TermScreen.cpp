// The receive pane's text and the caret moves and edits of the screen codes.
#include "terminal/TermScreen.h"

#include <algorithm>

namespace kq {

// Keeps the pane's text as a list of lines without their breaks, with a caret that writes over
// what is there. There is at least one line, and the caret's column never passes the end of its
// line; the unsigned subtractions rely on that. size_ counts the characters plus one for each
// break between lines, and edits must keep it exact because the limit is tested against it.
// revision_ rises with edits, not with plain caret moves.
void TermScreen::clear() {
    lines_.assign(1, std::u32string());
    line_ = column_ = size_ = 0;
    ++revision_;
}

// A run that could reach kFullMark empties the screen first. The test takes every character as
// growth, even one that would only overwrite.
void TermScreen::write(const std::u32string& run) {
    if (run.empty())
        return;
    std::size_t n = run.size();
    const char32_t* p = run.data();
    if (size_ + n >= kFullMark) {
        clear();
        // Each character of a run grows the pane by one at most: the new screen keeps what fits.
        if (n >= kFullMark) {
            // Of an oversized run only the last kFullMark - 1 characters are kept.
            p += n - (kFullMark - 1);
            n = kFullMark - 1;
        }
    }
    ++revision_;
    while (n > 0) {
        if (*p == U'\n') {
            lineBreak();
            ++p;
            --n;
            continue;
        }
        std::size_t plain = 0;
        while (plain < n && p[plain] != U'\n')
            ++plain;
        // Over the characters of this line first, then over its line break into the next one.
        std::size_t left = plain;
        while (left > 0) {
            std::u32string& text = lines_[line_];
            const std::size_t over = std::min(text.size() - column_, left);
            text.replace(column_, over, p, over);
            column_ += over;
            p += over;
            left -= over;
            if (left == 0)
                break;
            // The break is overwritten like a character, so size_ stays the same. With "abc" and
            // "de" and the caret at column 1, "WXYZ" first makes "aWX", then Y joins the lines to
            // "aWXYde", and Z gives "aWXYZe": 6 before and after.
            if (line_ + 1 < lines_.size()) {
                // The character takes the place of the line break: the next line joins this one.
                text.push_back(*p++);
                --left;
                ++column_;
                text += lines_[line_ + 1];
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(line_ + 1));
            } else {
                text.append(p, left);
                column_ += left;
                size_ += left;
                p += left;
                left = 0;
            }
        }
        n -= plain;
    }
}

// Inside a line, "abcd" at column 1 becomes "a" and "cd", and size_ stays 4. At the end of the
// last line a new line is added; at the end of an earlier one the caret just steps over the
// existing break.
void TermScreen::lineBreak() {
    std::u32string& text = lines_[line_];
    if (column_ < text.size()) {
        // The break takes the place of the character under the caret.
        std::u32string rest = text.substr(column_ + 1);
        text.resize(column_);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(line_ + 1), std::move(rest));
    } else if (line_ + 1 == lines_.size()) {
        lines_.emplace_back();
        ++size_;
    }
    ++line_;
    column_ = 0;
}

void TermScreen::caretLeft() {
    if (column_ > 0)
        --column_;
}

// At the line's end a blank is added to step onto; with no room left the caret stays put.
void TermScreen::caretRight() {
    if (column_ == lines_[line_].size()) {
        if (room() == 0)
            return;
        lines_[line_].push_back(U' ');
        ++size_;
        ++revision_;
    }
    ++column_;
}

void TermScreen::caretUp() {
    if (line_ > 0)
        locate(column_, line_ - 1);
}

void TermScreen::caretDown() {
    locate(column_, line_ + 1);
}

// Stops at the line's start and never joins two lines.
void TermScreen::backspace() {
    if (column_ == 0)
        return;
    lines_[line_].erase(column_ - 1, 1);
    --column_;
    --size_;
    ++revision_;
}

void TermScreen::clearToLineEnd() {
    std::u32string& text = lines_[line_];
    if (column_ >= text.size())
        return;
    size_ -= text.size() - column_;
    text.resize(column_);
    ++revision_;
}

void TermScreen::clearToEnd() {
    // Counted before anything is cut; each dropped line also takes its break with it.
    std::size_t removed = lines_[line_].size() - column_;
    for (std::size_t i = line_ + 1; i < lines_.size(); ++i)
        removed += 1 + lines_[i].size();
    lines_[line_].resize(column_);
    lines_.resize(line_ + 1);
    size_ -= removed;
    ++revision_;
}

// Adds lines and blanks until the position exists: row 4 on a screen of 2 lines adds 3 empty ones,
// each costing one break.
void TermScreen::locate(std::size_t column, std::size_t row) {
    if (row >= lines_.size()) {
        const std::size_t added = std::min(row + 1 - lines_.size(), room());
        size_ += added;
        lines_.resize(lines_.size() + added);
        ++revision_;
        // Too little room for the row: the caret goes to the end of the last line.
        if (row >= lines_.size()) {
            line_ = lines_.size() - 1;
            column_ = lines_[line_].size();
            return;
        }
    }
    std::u32string& text = lines_[row];
    if (column > text.size()) {
        const std::size_t added = std::min(column - text.size(), room());
        size_ += added;
        text.resize(text.size() + added, U' ');
        ++revision_;
    }
    line_ = row;
    // Padding cut short by room() leaves the caret at the line's end.
    column_ = std::min(column, text.size());
}

} // namespace kq
