// Evaluating file-event conditions.
#include "simulator/panel/PanelConditions.h"

#include "platform/CodePage.h"

#include <cstdint>
#include <vector>

namespace kq {

namespace {

// Decides whether a file event's condition holds. IsConditionFulfillMulti looks for a joiner and
// hands the pieces to evaluateJoined, or passes a lone comparison straight on; either way
// IsConditionFulfillSingle finds the operator, resolves both operands to integers and compares
// them. Malformed text is reported through the error string, while an operand that cannot be
// resolved merely makes the comparison false.
std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Returns at least one piece, and empty ones where separators touch or stand at an end. The
// separator must not be empty, or the search would never advance.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + separator.size();
    }
}

// An operand's value: a variable's text or a number written with digits only.
bool operandValue(const std::string& operand, const EngineVariableMap& variables, int& value) {
    // The name is looked up with its "#" and in the lower case the caller has given it, so only
    // lower-case keys can be found.
    if (!operand.empty() && operand[0] == '#') {
        const auto it = variables.find(operand);
        if (it == variables.end())
            return false;
        value = PanelAtoi(it->second);
        return true;
    }
    // A minus is not accepted, so "#a=-5" is false without an error.
    if (!FxIsNumber(operand, false))
        return false;
    value = PanelAtoi(operand);
    return true;
}

// The pieces between the joiner, each a single comparison; `any` decides how they combine.
bool evaluateJoined(const std::string& lowered, const std::string& joiner, bool any,
                    const EngineVariableMap& variables, std::string* error) {
    for (const std::string& piece : splitAt(lowered, joiner)) {
        if (piece.empty())
            continue;
        std::string pieceError;
        const bool result = IsConditionFulfillSingle(piece, variables, &pieceError);
        // A malformed piece makes the whole condition false, but only if it is reached: a piece
        // after the deciding one is never looked at.
        if (!pieceError.empty()) {
            if (error)
                *error = pieceError;
            return false;
        }
        // For "or" the first true piece decides, for "and" the first false one. "1=2 or 3=3"
        // passes the first piece and returns true at the second.
        if (result == any)
            return any;
    }
    // No piece decided: every "or" piece was false, or every "and" piece true.
    return !any;
}

} // namespace

int FxFindAnyOf(const std::string& text, const std::string& alternatives, std::string* matched, int* index,
                int* length) {
    const std::vector<std::string> list = splitAt(alternatives, "|");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty())
            continue;
        const std::size_t at = text.find(list[i]);
        if (at == std::string::npos)
            continue;
        if (matched)
            *matched = list[i];
        if (index)
            *index = static_cast<int>(i);
        if (length)
            *length = static_cast<int>(list[i].size());
        return static_cast<int>(at);
    }
    if (matched)
        matched->clear();
    if (index)
        *index = -1;
    if (length)
        *length = -1;
    return -1;
}

bool FxIsNumber(const std::string& text, bool minusAllowed) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (minusAllowed && c == '-')))
            return false;
    return true;
}

bool IsConditionFulfillSingle(const std::string& condition, const EngineVariableMap& variables,
                              std::string* error) {
    if (error)
        error->clear();
    const std::string text = trimBlanks(condition);
    std::string op;
    // The two-character operators must come first. Were ">" tried before ">=", "#a>=5" would leave
    // "=5" as its right operand, which is no number.
    const int at = FxFindAnyOf(text, ">=|<=|<>|=|>|<", &op, nullptr, nullptr);
    if (at < 0) {
        if (error)
            *error = "No symbol found : " + text;
        return false;
    }
    const std::string left = trimBlanks(platform::lowerAnsi(text.substr(0, static_cast<std::size_t>(at))));
    const std::string right =
        trimBlanks(platform::lowerAnsi(text.substr(static_cast<std::size_t>(at) + op.size())));
    int a = 0;
    int b = 0;
    // An unknown variable gives false for every operator, "<>" included, and leaves the error
    // empty.
    if (!operandValue(left, variables, a) || !operandValue(right, variables, b))
        return false;
    if (op == ">=")
        return a >= b;
    if (op == "<=")
        return a <= b;
    if (op == "<>")
        return a != b;
    if (op == "=")
        return a == b;
    if (op == ">")
        return a > b;
    // Only "<" is left here.
    return a < b;
}

bool IsConditionFulfillMulti(const std::string& condition, const EngineVariableMap& variables,
                             std::string* error) {
    if (error)
        error->clear();
    const std::string lowered = platform::lowerAnsi(condition);
    // The blanks belong to the joiner, so a variable such as "#band" is not split.
    const bool hasAnd = lowered.find(" and ") != std::string::npos;
    const bool hasOr = lowered.find(" or ") != std::string::npos;
    if (hasAnd && hasOr) {
        if (error)
            *error = "'and' and 'or' cannot be mixed together : " + condition;
        return false;
    }
    if (hasOr)
        return evaluateJoined(lowered, " or ", true, variables, error);
    if (hasAnd)
        return evaluateJoined(lowered, " and ", false, variables, error);
    return IsConditionFulfillSingle(condition, variables, error);
}

} // namespace kq
