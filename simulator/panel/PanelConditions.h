// The conditions of file events: comparisons of variables and decimal numbers, joined by " and "
// or by " or "; and the two text helpers they are built on.
#pragma once

#include "simulator/panel/PanelKeyword.h"

#include <string>

namespace kq {

// The first alternative (in list order, "|"-separated) that occurs anywhere in the text: its
// position, index, text and length; -1 (index and length -1, matched empty) when none occurs.
int FxFindAnyOf(const std::string& text, const std::string& alternatives, std::string* matched, int* index,
                int* length);
// Every byte a decimal digit (or "-" when allowed); an empty text counts as a number.
bool FxIsNumber(const std::string& text, bool minusAllowed);

// One comparison "operand operator operand"; error (when given) receives the reason of a malformed
// condition, and stays empty when the condition is merely false.
bool IsConditionFulfillSingle(const std::string& condition, const EngineVariableMap& variables,
                              std::string* error);
// Comparisons joined by " and " or by " or " (not both), letter case ignored.
bool IsConditionFulfillMulti(const std::string& condition, const EngineVariableMap& variables,
                             std::string* error);

} // namespace kq
