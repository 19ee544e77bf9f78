// The order of the font lists.
#include "framework/FxFontNames.h"

#include "framework/FxSystemUtil.h"

namespace kq {

// Filters the family names, sorts each survivor into one of three groups by its bytes, then orders
// and joins the groups into a new list.
StringArray FxArrangeFontNames(const StringArray& families, bool plainOnly, bool skipVertical) {
    StringArray plain;
    StringArray mixed;
    StringArray other;
    NameSet seen;
    const auto isLetter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (const std::string& name : families) {
        if (name.empty() || name == "Terminal" || name == "Fixedsys" || seen.count(name) ||
            (skipVertical && name[0] == '@'))
            continue;
        bool allPlain = true;
        // One byte outside the set is enough to fail: "Sans-2" goes to mixed because of its
        // hyphen, "3D Sans" is plain although it begins with a digit, and "3-D" goes to other.
        for (unsigned char c : name)
            allPlain = allPlain && (isLetter(c) || (c >= '0' && c <= '9') || c == ' ');
        (allPlain ? plain : isLetter(static_cast<unsigned char>(name[0])) ? mixed : other).push_back(name);
        seen.insert(name);
    }
    StringArray out;
    for (StringArray* group : {&other, &mixed, &plain}) {
        FxSortStrings(group, true, false);
        if (!plainOnly || group == &plain)
            out.insert(out.end(), group->begin(), group->end());
    }
    return out;
}

} // namespace kq
