// Ordering, diagnostics text and store form of a text position.
#include "editor/engine/CEdtNPosition.h"

#include "framework/CFxAssignGroup.h"
#include "framework/FxFormatPaddedNumber.h"

#include <algorithm>
#include <cstdlib>

namespace kq::edt {

// Orders positions by line first and by character only within one line, so (2, 0) lies after (1,
// 50). AGParseNPosition reads back what AGCacheNPosition stored under the same key.
int CEdtNPosition::CompareNPosition(const CEdtNPosition& other) const {
    if (m_line != other.m_line)
        return m_line > other.m_line ? 1 : -1;
    if (m_char != other.m_char)
        return m_char > other.m_char ? 1 : -1;
    return 0;
}

std::string CEdtNPosition::GetNPositionExp() const {
    return FxFormatPaddedNumber(m_line, 10, -1) + "_" + FxFormatPaddedNumber(m_char, 10, -1);
}

void CEdtNPosition::AGCacheNPosition(const std::string& key, CFxAssignGroup& store) const {
    store.SetString(key, FxFormatPaddedNumber(m_line, 10, -1) + "," + FxFormatPaddedNumber(m_char, 10, -1));
}

void CEdtNPosition::AGParseNPosition(const std::string& key, const CFxAssignGroup& store) {
    StringArray parts;
    FxSplitByString(parts, store.GetString(key), ",");
    parts.resize(std::max<std::size_t>(parts.size(), 10));
    auto value = [](const std::string& part) { return part.empty() ? -1 : std::atoi(part.c_str()); };
    m_line = value(parts[0]);
    m_char = value(parts[1]);
}

} // namespace kq::edt
