// The lookups over the alias table and the parameter list.
#include "ide/compiler/AliasLookup.h"

#include "ide/compiler/NumberText.h"

namespace kq::Compile {

// Both entry points that fold case do so in the caller's own string, so the caller goes on with
// the upper-case spelling. FindAliasTarget and FindParameter take const strings and compare the
// text exactly as passed.
std::int16_t FindAlias(const CompilerState& st, std::string& name) {
    name = NumberText::upper(name);
    return static_cast<std::int16_t>(st.aliases.findName(name));
}

std::int16_t FindAliasTarget(const CompilerState& st, const std::string& relay) {
    return static_cast<std::int16_t>(st.aliases.findTarget(relay));
}

std::int16_t IsCompareMnemonic(std::string& word) {
    word = NumberText::upper(word);
    // Six comparisons, each in a plain and a "D" form. The result is -1 or 0, so callers can use
    // it directly as a condition.
    static const char* const kMnemonics[] = {"EQ",  "NE",  "GT",  "LT",  "GE",  "LE",
                                             "DEQ", "DNE", "DGT", "DLT", "DGE", "DLE"};
    for (const char* m : kMnemonics)
        if (word == m)
            return -1;
    return 0;
}

std::int16_t FindParameter(const CompilerState& st, const std::string& name) {
    return static_cast<std::int16_t>(st.parameters.find(name));
}

} // namespace kq::Compile
