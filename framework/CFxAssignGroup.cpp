// The named-variable store: lookup, the read and write rules, copying and removal.
#include "framework/CFxAssignGroup.h"

#include "framework/FxFormatPaddedNumber.h"

#include <climits>
#include <cstdint>

namespace kq {

namespace {

// Decimal as atoi reads it: white space, a sign, digits up to the first other character.
int readDecimal(const std::string& s) {
    std::size_t i = 0;
    // The range from tab to carriage return covers the other white space characters atoi skips.
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    // Takes one sign at most; a second one is no digit, so "--5" gives 0, as does a text without
    // digits.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping after each digit keeps the next multiplication far inside 64 bits, however long
        // the text. The cap is one above INT_MAX so that INT_MIN stays reachable: "-3000000000"
        // gives -2147483648, while "3000000000" is lowered to 2147483647 below.
        if (v > static_cast<std::int64_t>(INT_MAX) + 1)
            v = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    v = negative ? -v : v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

} // namespace

// Empties all three value members first and then fills only the one that belongs to the kind, so
// nothing of the former value survives.
void CFxAssignValue::CopyFrom(const CFxAssignValue& other) {
    m_kind = other.m_kind;
    m_text.clear();
    m_integer = 0;
    Clear();
    switch (m_kind) {
    case kAssignText:
        m_text = other.m_text;
        break;
    case kAssignBytes:
        AppendFrom(other, 0, -1);
        break;
    case kAssignInt:
        m_integer = other.m_integer;
        break;
    default:
        break;
    }
}

CFxAssignVar::CFxAssignVar(std::string name, const std::string& text) : CFxAssignKey(std::move(name)) {
    m_kind = kAssignText;
    m_text = text;
}

CFxAssignVar::CFxAssignVar(std::string name, const CRevolver& bytes) : CFxAssignKey(std::move(name)) {
    m_kind = kAssignBytes;
    AppendFrom(bytes, 0, -1);
}

CFxAssignVar::CFxAssignVar(std::string name, int value) : CFxAssignKey(std::move(name)) {
    m_kind = kAssignInt;
    m_integer = value;
}

// The value part starts empty and is filled by CopyFrom, so a copy carries only the content that
// goes with its kind.
CFxAssignVar::CFxAssignVar(const CFxAssignVar& other) : CFxAssignKey(other.m_name), CFxAssignValue() {
    CopyFrom(other);
}

CFxAssignGroup::~CFxAssignGroup() {
    RemoveAll();
}

void CFxAssignGroup::RemoveAll() {
    m_vars.clear();
}

// Merges into this store: a name present in both is replaced as a whole, kind included, whereas
// the setters keep the kind. A null set does not filter.
void CFxAssignGroup::CopyFrom(const CFxAssignGroup& other, const NameSet* include, const NameSet* exclude) {
    if (&other == this)
        return;
    for (const auto& [name, var] : other.m_vars) {
        if (include && !include->count(name))
            continue;
        if (exclude && exclude->count(name))
            continue;
        // Makes a new object, so the two stores share nothing, and a pointer that Find gave
        // earlier for this name is no longer valid.
        m_vars[name] = std::make_unique<CFxAssignVar>(*var);
    }
}

void CFxAssignGroup::Assign(const CFxAssignGroup& other, const NameSet* include, const NameSet* exclude) {
    if (&other == this) {
        // Emptying ourselves first would lose the source; filter in place instead.
        for (auto it = m_vars.begin(); it != m_vars.end();) {
            const bool keep =
                (!include || include->count(it->first)) && (!exclude || !exclude->count(it->first));
            // erase hands back the next iterator; stepping on from an erased one would be invalid.
            it = keep ? std::next(it) : m_vars.erase(it);
        }
        return;
    }
    RemoveAll();
    CopyFrom(other, include, exclude);
}

// Calls the lookup on each alternative from left to right and stops at the first that returns
// true: "a;b" with ';' tries "a", then "b". A separator of 0 takes the name as it is, whatever
// characters it holds. An alternative that exists with a kind the lookup rejects counts as absent.
template <typename Lookup>
bool CFxAssignGroup::lookupEach(const std::string& name, char separator, Lookup lookup) const {
    if (separator == 0)
        return lookup(name);
    StringArray pieces;
    FxSplitByChar(name, pieces, separator, false, "");
    for (const auto& piece : pieces)
        if (lookup(piece))
            return true;
    return false;
}

// The store keeps ownership. The pointer survives the adding of other names, since the map holds
// the objects by pointer, but not the removal or replacement of this one.
const CFxAssignVar* CFxAssignGroup::Find(const std::string& name) const {
    const auto it = m_vars.find(name);
    return it == m_vars.end() ? nullptr : it->second.get();
}

std::vector<std::string> CFxAssignGroup::GetNames() const {
    std::vector<std::string> names;
    names.reserve(m_vars.size());
    for (const auto& entry : m_vars)
        names.push_back(entry.first);
    return names;
}

// Integers are turned into decimal text; a bytes variable counts as a miss.
bool CFxAssignGroup::GetStringAt(const std::string& name, std::string& out, char separator) const {
    return lookupEach(name, separator, [&](const std::string& n) {
        const CFxAssignVar* var = Find(n);
        if (var && var->GetKind() == kAssignText) {
            out = var->GetText();
            return true;
        }
        if (var && var->GetKind() == kAssignInt) {
            out = FxFormatPaddedNumber(var->GetInteger(), 10, -1);
            return true;
        }
        // A miss empties the output, so an earlier content of the caller's string does not pass
        // for an answer.
        out.clear();
        return false;
    });
}

// A missing name and an empty text both give an empty string; GetStringAt tells them apart.
std::string CFxAssignGroup::GetString(const std::string& name, char separator) const {
    std::string out;
    GetStringAt(name, out, separator);
    return out;
}

// A text is converted on each read, so one without leading digits still succeeds, with 0. A miss
// leaves the output alone, and GetInt depends on that for its default.
bool CFxAssignGroup::GetIntAt(const std::string& name, int& out, char separator) const {
    return lookupEach(name, separator, [&](const std::string& n) {
        const CFxAssignVar* var = Find(n);
        if (var && var->GetKind() == kAssignText) {
            out = readDecimal(var->GetText());
            return true;
        }
        if (var && var->GetKind() == kAssignInt) {
            out = var->GetInteger();
            return true;
        }
        return false;
    });
}

int CFxAssignGroup::GetInt(const std::string& name, int defaultValue, char separator) const {
    int value = defaultValue;
    GetIntAt(name, value, separator);
    return value;
}

// No conversion here: a text or an integer under the name is a miss and leaves the output as it
// was.
bool CFxAssignGroup::GetRevolverAt(const std::string& name, CRevolver& out, char separator) const {
    return lookupEach(name, separator, [&](const std::string& n) {
        const CFxAssignVar* var = Find(n);
        if (!var || var->GetKind() != kAssignBytes)
            return false;
        out = var->GetBytes();
        return true;
    });
}

// The lock guards only existing variables; a new name is added even while it is set.
void CFxAssignGroup::SetString(const std::string& name, const std::string& value) {
    const auto it = m_vars.find(name);
    if (it == m_vars.end())
        m_vars.emplace(name, std::make_unique<CFxAssignVar>(name, value));
    else if (m_lock == 0)
        it->second->m_text = value;
}

void CFxAssignGroup::SetInt(const std::string& name, int value) {
    const auto it = m_vars.find(name);
    if (it == m_vars.end())
        m_vars.emplace(name, std::make_unique<CFxAssignVar>(name, value));
    else if (m_lock == 0)
        it->second->m_integer = value;
}

void CFxAssignGroup::SetRevolver(const std::string& name, const CRevolver& value) {
    const auto it = m_vars.find(name);
    if (it == m_vars.end()) {
        m_vars.emplace(name, std::make_unique<CFxAssignVar>(name, value));
    } else if (m_lock == 0) {
        // Bound to the buffer base, so the assignment replaces the bytes and leaves name and kind
        // alone.
        CRevolver& bytes = *it->second;
        // The caller may pass this variable's own buffer, as obtained through Find and GetBytes;
        // then there is nothing to do.
        if (&bytes != &value)
            bytes = value;
    }
}

void CFxAssignGroup::SetStringArray(const std::string& name, const StringArray& items, char delimiter) {
    SetInt("%SA:type:" + name, 1);
    // The cast gives the same number whether plain char is signed or not: byte 0xA7 is stored as
    // -89 and becomes the same character again when read.
    SetInt("%SA:delm:" + name, static_cast<signed char>(delimiter));
    SetString("%SA:data:" + name, FxJoinStringsToText(delimiter, items, nullptr));
}

bool CFxAssignGroup::GetStringArray(const std::string& name, StringArray& items) const {
    int type = 0, delimiter = 0;
    std::string data;
    // Only the presence of the type entry matters, not its value. The data goes to a local string,
    // so the caller's array is untouched until all three entries are found.
    if (!GetIntAt("%SA:type:" + name, type) || !GetIntAt("%SA:delm:" + name, delimiter) ||
        !GetStringAt("%SA:data:" + name, data))
        return false;
    FxSplitByChar(data, items, static_cast<char>(delimiter), false, "");
    return true;
}

void CFxAssignGroup::Remove(const std::string& name) {
    m_vars.erase(name);
}

void CFxAssignGroup::RemoveMatching(const std::string& prefix) {
    // Each step goes on from the iterator erase returns, or from the next entry when the name
    // stays.
    for (auto it = m_vars.begin(); it != m_vars.end();)
        it = FxStartsWith(it->first, prefix, false, nullptr) ? m_vars.erase(it) : std::next(it);
}

} // namespace kq
