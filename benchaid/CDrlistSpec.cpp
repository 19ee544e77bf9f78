// Building a candidate list from its items text, and filtering it by the typed text.
#include "benchaid/CDrlistSpec.h"

#include "platform/CodePage.h"

namespace kq {

// Cuts a flat items text into rows, keeps each row's first item apart from the rest, and marks the
// first items that begin with a typed text. Filter writes its flags by candidate index, so
// matchFlags_ is sized here once and the candidates stay unchanged afterwards. Companion relies on
// the same row order and finds its text by arithmetic.
CDrlistSpec::CDrlistSpec(int columns, int inputWidth, const std::string& items)
    : columns_(columns < 1 ? 1 : columns), inputWidth_(inputWidth) {
    StringArray all;
    FxSplitByString(all, items, "|");
    const std::size_t c = static_cast<std::size_t>(columns_);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i % c == 0)
            candidates_.push_back(all[i]);
        else
            companions_.push_back(all[i]);
    }
    matchFlags_.assign(candidates_.size(), 0);
}

std::string CDrlistSpec::Companion(std::size_t candidate, int column) const {
    if (column < 2 || column > columns_)
        return {};
    // With 3 columns, candidate 2 and column 3 give 2 * 2 + 1 = 5, the sixth companion.
    const std::size_t index =
        candidate * static_cast<std::size_t>(columns_ - 1) + static_cast<std::size_t>(column - 2);
    return index < companions_.size() ? companions_[index] : std::string();
}

int CDrlistSpec::Filter(const std::string& typed, DrlistMatchMap& matches) {
    matches.clear();
    const std::string t = platform::lowerAnsi(typed);
    int kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const std::string lower = platform::lowerAnsi(candidates_[i]);
        const bool match = !t.empty() && lower.compare(0, t.size(), t) == 0;
        matchFlags_[i] = match ? 1 : 0;
        if (match) {
            // Candidates that differ only in case share one entry here, yet each adds to the
            // count.
            matches[lower] = static_cast<int>(t.size());
            ++kept;
        }
    }
    return kept;
}

} // namespace kq
