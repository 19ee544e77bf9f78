// CDrlistSpec: one candidate list of the drop-down input line, with its columns, the width of the
// input line it asks for and the result of the last filtering.
#pragma once

#include "framework/FxStrings.h"

#include <map>
#include <string>
#include <vector>

namespace kq {

// Lower-cased candidate text -> length in bytes of the typed text it matched.
using DrlistMatchMap = std::map<std::string, int>;

class CDrlistSpec {
public:
    // items: the list as one text, separated by "|", split at every "|" exactly; with c columns
    // every c-th item (0, c, 2c, ...) is a candidate and the c - 1 after it are its companion texts.
    // A column count below 1 is taken as 1.
    CDrlistSpec(int columns, int inputWidth, const std::string& items);

    int columns() const { return columns_; }
    // Pixels wanted for the input line; 0 runs it to the host's right edge.
    int inputWidth() const { return inputWidth_; }
    const StringArray& candidates() const { return candidates_; }
    // Text of column `column` (2..columns) of candidate i; empty where the items ran out.
    std::string Companion(std::size_t candidate, int column) const;
    // 1 for every candidate the last Filter kept.
    const std::vector<int>& matchFlags() const { return matchFlags_; }

    // Keeps the candidates that begin with the typed text (blanks included), ignoring letter case;
    // an empty typed text keeps none. The match map is emptied and gets every kept candidate.
    // Returns the number kept.
    int Filter(const std::string& typed, DrlistMatchMap& matches);

private:
    int columns_ = 1;
    int inputWidth_ = 0;
    StringArray candidates_;
    StringArray companions_;
    std::vector<int> matchFlags_;
};

} // namespace kq
