// Parser of the ladder grid notation.
#include "ide/ladder/LadderNotation.h"

#include <string>

namespace kq::ladder {

namespace {

// Turns text into grid cells, one text line per grid row, writing each cell as soon as its token
// has been read. parseLadderNotation splits the text at line feeds and keeps the current row;
// parseRow walks one line from left to right and keeps the current column. A syntax error leaves
// through bad as an exception, so the cells stored before it stay in the grid.
[[noreturn]] void bad(int row, const std::string& why) {
    throw std::invalid_argument("ladder notation, row " + std::to_string(row) + ": " + why);
}

// A stored cell replaces the whole old cell, but columns after the line's last token keep what the
// grid already held.
void parseRow(LadderGrid& grid, std::string_view line, int row) {
    int column = 0;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            return;
        }
        // Tested only once another token is found, so blanks after the last permitted cell do no
        // harm.
        if (column > kLastProgramColumn) {
            bad(row, "more than 16 cells");
        }
        LadderCell cell;
        const char c = line[i];
        // Entered with i on the opening mark and left with i just past the closing one. There is
        // no escape: the text ends at the first closing character.
        auto enclosed = [&](char close) {
            const std::size_t end = line.find(close, i + 1);
            if (end == std::string_view::npos) {
                bad(row, std::string("missing '") + close + "'");
            }
            std::string inner(line.substr(i + 1, end - i - 1));
            i = end + 1;
            return inner;
        };
        switch (c) {
        case '.':
            cell.Kind = Empty;
            ++i;
            break;
        case '-':
            cell.Kind = Wire;
            ++i;
            break;
        case '!':
            cell.Kind = Not;
            ++i;
            break;
        case '^':
            cell.Kind = Df;
            ++i;
            break;
        case 'v':
            cell.Kind = Dfn;
            ++i;
            break;
        case '|': {
            std::string inner = enclosed('|');
            // "|/P0|" becomes a normally-closed contact with the text "P0"; the slash is not kept.
            if (!inner.empty() && inner[0] == '/') {
                cell.Kind = NcContact;
                inner.erase(0, 1);
            } else {
                cell.Kind = NoContact;
            }
            cell.Text = inner;
            break;
        }
        case '(':
            cell.Kind = Coil;
            cell.Text = enclosed(')');
            break;
        case '[':
            cell.Kind = Box;
            cell.Text = enclosed(']');
            break;
        case '{': {
            std::string inner = enclosed('}');
            if (inner == "R") {
                cell.Kind = CounterResetLeg;
            } else {
                cell.Kind = CounterBox;
                cell.Text = inner;
            }
            break;
        }
        case '"':
            cell.Kind = Empty;
            cell.Text = enclosed('"');
            break;
        default:
            bad(row, std::string("unknown token at '") + c + "'");
        }
        // The plus must touch its token. After a blank it would be read as a token of its own and
        // be rejected as unknown.
        if (i < line.size() && line[i] == '+') {
            cell.Link = 1;
            ++i;
        }
        if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            bad(row, "cells must be separated by blanks");
        }
        grid.at(row, column++) = cell;
    }
}

} // namespace

void parseLadderNotation(LadderGrid& grid, std::string_view text, int firstRow) {
    int row = firstRow;
    std::size_t start = 0;
    // A leading line end (of a raw string literal) does not count as a row.
    if (!text.empty() && text[0] == '\n') {
        start = 1;
    }
    // Text that ends in a line feed adds no row, because start then equals the size and the loop
    // breaks. An empty line in the middle still takes one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
            if (start == end) {
                break;
            }
        }
        std::string_view line = text.substr(start, end - start);
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '@') {
            row = std::stoi(std::string(line.substr(first + 1)));
        } else if (first != std::string_view::npos && line[first] == '#') {
            // a remark
        } else {
            // Blank lines are checked too, since they use up a row; "@" and "#" lines are not.
            if (row > kLastProgramRow) {
                bad(row, "beyond the last row");
            }
            parseRow(grid, line, row);
            ++row;
        }
        start = end + 1;
    }
}

} // namespace kq::ladder
