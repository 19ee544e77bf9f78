// An ordered list of names with a map from a name back to its position in the list.
#include "editor/preprocessor/CEdtNameSet.h"

namespace kq::edt {

CEdtNameSet::~CEdtNameSet() = default;

long CEdtNameSet::IndexOf(const std::string& name) const {
    const auto it = map_.find(name);
    return it == map_.end() ? -1 : it->second;
}

long CEdtNameSet::Append(const std::string& name) {
    const long index = static_cast<long>(names_.size());
    names_.push_back(name);
    map_.emplace(name, index);
    return index;
}

} // namespace kq::edt
