// Conditional blocks of the preprocessor: #ifdef and its relatives, #if conditions.
#include "editor/preprocessor/CEdtPreprocState.h"

#include "editor/preprocessor/PreprocText.h"
#include "editor/preprocessor/PreprocessRecord.h"

#include <array>

namespace kq::edt {

// Tracks nested conditional blocks as a stack and decides whether the current line counts. Each
// open block has one entry in ZCVList and one in elseSeen, pushed and popped together, and
// inactiveBlocks_ counts the entries that are not kActive, so IsActive needs no walk over the
// stack. The two directive handlers change the stack through OpenBlock and NextBranch, and #endif
// pops it. The #if conditions are evaluated against the stored constants and the device name.
CEdtPreprocState::~CEdtPreprocState() = default;

std::string CEdtPreprocState::Lower(std::string_view text) const {
    return lowerText(codePage_, text);
}

bool CEdtPreprocState::IsActive() const {
    return inactiveBlocks_ == 0;
}

void CEdtPreprocState::OpenBlock(long value) {
    ZCVList.push_back(value);
    elseSeen.push_back(false);
    if (value != kActive)
        ++inactiveBlocks_;
}

// Needs an open block, since it reads back(). A passing branch becomes kFinished and stays so,
// which lets at most one branch of a block pass. For example, #ifdef of a defined name gives 1,
// and its #else then gives 3 and raises inactiveBlocks_ by one; for an undefined name the entry
// goes from 2 to 1 and the count drops.
void CEdtPreprocState::NextBranch(bool passes) {
    long& entry = ZCVList.back();
    const long before = entry;
    if (entry == kActive)
        entry = kFinished;
    else if (entry == kWaiting && passes)
        entry = kActive;
    if (before == kActive && entry != kActive)
        ++inactiveBlocks_;
    else if (before != kActive && entry == kActive)
        --inactiveBlocks_;
}

// True means that the line was consumed, even when error is set; false lets the caller try other
// directives. Blocks are tracked inside dropped branches too, so that each #endif closes its own
// block. A nested block may be kActive there, but the outer entry still keeps IsActive false.
bool CEdtPreprocState::HandleBlockDirective(const std::string& line, std::string& error) {
    error.clear();
    if (startsWithNoCase(line, "#ifdef ")) {
        const std::string name = trimBoth(std::string_view(line).substr(7));
        if (!isPreprocIdentifier(name))
            error = preprocessError(kErrIfdefSyntax);
        else
            OpenBlock(IsDefined(name) ? kActive : kWaiting);
        return true;
    }
    if (startsWithNoCase(line, "#ifndef ")) {
        const std::string name = trimBoth(std::string_view(line).substr(8));
        if (!isPreprocIdentifier(name))
            error = preprocessError(kErrIfndefSyntax);
        else
            OpenBlock(IsDefined(name) ? kWaiting : kActive);
        return true;
    }
    if (equalsNoCase(line, "#else")) {
        if (ZCVList.empty() || InnermostElseSeen()) {
            error = preprocessError(kErrNeedlessElse);
        } else {
            // Passing true makes #else active exactly when no earlier branch has passed; a kActive
            // or kFinished entry ends as kFinished.
            NextBranch(true);
            elseSeen.back() = true;
        }
        return true;
    }
    if (startsWithNoCase(line, "#elseifdef ") || startsWithNoCase(line, "#elseifndef ")) {
        const bool negated = startsWithNoCase(line, "#elseifndef ");
        const int syntaxError = negated ? kErrElseifndefSyntax : kErrElseifdefSyntax;
        const std::string name = trimBoth(std::string_view(line).substr(negated ? 12 : 11));
        if (InnermostElseSeen())
            error = preprocessError(syntaxError);
        else if (ZCVList.empty())
            error = preprocessError(negated ? kErrNeedlessElseifndef : kErrNeedlessElseifdef);
        else if (!isPreprocIdentifier(name))
            error = preprocessError(syntaxError);
        else
            NextBranch(IsDefined(name) != negated);
        return true;
    }
    if (equalsNoCase(line, "#endif")) {
        if (ZCVList.empty()) {
            error = preprocessError(kErrNeedlessEndif);
        } else {
            // The count has to be corrected before the pop, while the entry's value can still be
            // read.
            if (ZCVList.back() != kActive)
                --inactiveBlocks_;
            ZCVList.pop_back();
            elseSeen.pop_back();
        }
        return true;
    }
    return false;
}

bool CEdtPreprocState::HandleIfDirective(const std::string& line, std::string& error) {
    error.clear();
    if (startsWithNoCase(line, "#if ")) {
        bool bad = false;
        // The condition is evaluated before the block is opened, so a malformed one reports an
        // error and leaves the stack unchanged.
        const bool holds = EvaluateIfCondition(trimBoth(std::string_view(line).substr(4)), bad);
        if (bad)
            error = preprocessError(kErrIfSyntax);
        else
            OpenBlock(holds ? kActive : kWaiting);
        return true;
    }
    if (startsWithNoCase(line, "#elseif ")) {
        if (InnermostElseSeen()) {
            error = preprocessError(kErrElseifSyntax);
            return true;
        }
        bool bad = false;
        const bool holds = EvaluateIfCondition(trimBoth(std::string_view(line).substr(8)), bad);
        if (bad)
            error = preprocessError(kErrIfSyntax);
        else if (ZCVList.empty())
            error = preprocessError(kErrElseifSyntax);
        else
            NextBranch(holds);
        return true;
    }
    return false;
}

// Works on lower-cased text, so constants match in any case. With n stored as 10, "N >= 8" splits
// into "n" and "8", the left side becomes "10", and the result is true.
bool CEdtPreprocState::EvaluateIfCondition(const std::string& condition, bool& error) const {
    error = false;
    const std::string text = trimBoth(Lower(condition));

    // Two-character operators come first because find would also see their parts: searching "a<=5"
    // for "<" first would leave "=5" as the right side, which is not a number.
    static constexpr std::array<std::string_view, 6> kOperators = {"<>", ">=", "<=", "<", ">", "="};
    std::string_view op;
    std::size_t at = std::string::npos;
    for (const auto candidate : kOperators) {
        at = text.find(candidate);
        if (at != std::string::npos) {
            op = candidate;
            break;
        }
    }

    if (op.empty()) {
        if (!isDecimalDigits(text)) {
            error = true;
            return false;
        }
        // Any digit but 0 makes the value non-zero, however long the number is.
        return text.find_first_not_of('0') != std::string::npos;
    }

    std::string left = trimBoth(std::string_view(text).substr(0, at));
    std::string right = trimBoth(std::string_view(text).substr(at + op.size()));

    // Only a left side of "device" is treated this way. Without a device name the word falls
    // through and is handled like a constant's name.
    if (!deviceName.empty() && left == "device") {
        // The model compares without its "QM" and whatever the operator is.
        auto dropQm = [](std::string s) { return startsWithNoCase(s, "qm") ? s.substr(2) : s; };
        return equalsNoCase(dropQm(right), dropQm(deviceName));
    }

    // A name that is not a stored constant stays as text and fails the digit test below, so an
    // unknown name is an error, not zero.
    for (std::string* side : {&left, &right}) {
        const auto it = mapLoNEKDWordToNIKDWord.find(*side);
        if (it != mapLoNEKDWordToNIKDWord.end())
            *side = std::to_string(it->second);
    }
    long a = 0;
    long b = 0;
    // A side written as digits but beyond the 32-bit range has no value to compare.
    if (!isDecimalDigits(left) || !isDecimalDigits(right) || !decimalValue(left, a) ||
        !decimalValue(right, b)) {
        error = true;
        return false;
    }
    if (op == "=")
        return a == b;
    if (op == "<>")
        return a != b;
    if (op == "<")
        return a < b;
    if (op == ">")
        return a > b;
    if (op == "<=")
        return a <= b;
    return a >= b;
}

} // namespace kq::edt
