// Reading one parameter of a finished command as a number or as a text.
#include "simulator/panel/CQlwHCParser.h"

#include "framework/FxStrings.h"
#include "platform/CodePage.h"

#include <cstdint>

namespace kq {

namespace {

// Decimal digits with an optional leading "-"; false for any other character.
bool strictDecimal(const std::string& token, int& value) {
    // Reads token[0] unchecked, so the caller must have refused an empty token.
    std::size_t i = token[0] == '-' ? 1 : 0;
    std::uint32_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10u + static_cast<std::uint32_t>(token[i] - '0');
    }
    // Stored only after every character has passed, so a refused token leaves the caller's default
    // in place.
    value = static_cast<int>(token[0] == '-' ? 0u - v : v);
    return true;
}

} // namespace

// The default is stored first, so it remains the result whenever a later step gives no number.
// Only an unknown variable fills errorDetail; the other failures just return false.
bool CQlwHCParser::ExpandKeyword(int index, int* value, bool required, int defaultValue) {
    *value = defaultValue;
    if (index >= GetParamCount())
        return !required;
    const CQlwHCParam& param = GetParam(index);
    // A feeble parameter takes the default and succeeds even when required is set; required
    // matters only for an index past the last parameter.
    if (param.GetKind() == CQlwHCParam::kFeeble)
        return true;
    if (param.GetKind() == CQlwHCParam::kBraced)
        return false;
    const std::string& token = param.GetText();
    if (token.empty())
        return false;
    if (token[0] == '#') {
        // The variable map keeps its names in lower case, so the token is folded before the
        // lookup. Its text is then read leniently by PanelAtoi: "12px" in a variable gives 12,
        // while the same characters written directly are refused by strictDecimal.
        const std::string* v = FindVariable(platform::lowerAnsi(token));
        if (v == nullptr) {
            errorDetail = "Empty Variable : " + token;
            return false;
        }
        *value = PanelAtoi(*v);
        return true;
    }
    if (LookupPanelKeyword(token, *value))
        return true;
    // "&H1F" passes "1F" on as hexadecimal; the digits are not checked here.
    if (token.size() >= 2 && token[0] == '&' && (token[1] == 'H' || token[1] == 'h')) {
        *value = FxHexToInt(token.substr(2));
        return true;
    }
    return strictDecimal(token, *value);
}

bool CQlwHCParser::ExpandText(int index, std::string* text, bool required, const std::string& defaultText,
                              bool substituteVariables) {
    *text = defaultText;
    if (index >= GetParamCount())
        return !required;
    const CQlwHCParam& param = GetParam(index);
    if (param.GetKind() == CQlwHCParam::kFeeble)
        return true;
    // Braced text is taken literally, so this test must precede the others: "#name" or "$newline"
    // within it is not interpreted.
    if (param.GetKind() == CQlwHCParam::kBraced) {
        *text = param.GetText();
        return true;
    }
    const std::string& token = param.GetText();
    if (platform::lowerAnsi(token) == "$newline") {
        *text = NewlineMarker;
        return true;
    }
    if (!token.empty() && token[0] == '#') {
        // Without substitution the caller receives the variable's name itself, in the case it was
        // written, and whether it exists is not checked.
        if (!substituteVariables) {
            *text = token;
            return true;
        }
        const std::string* v = FindVariable(platform::lowerAnsi(token));
        if (v == nullptr) {
            errorDetail = "Empty Variable : " + token;
            return false;
        }
        *text = *v;
        return true;
    }
    // Any other unbraced token, an empty one or a plain number included, is no text.
    return false;
}

} // namespace kq
