// An ordered list of names with a map from a name back to its position in the list.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace kq::edt {

// Invariant: map[names[i]] == i for every i; names are unique.
class CEdtNameSet {
public:
    CEdtNameSet() = default;
    virtual ~CEdtNameSet();

    // Position of the name, or -1 when it is not in the set.
    long IndexOf(const std::string& name) const;
    // Appends a new name and returns its position (the set's size before the append).
    long Append(const std::string& name);
    std::size_t Size() const { return names_.size(); }
    const std::string& At(std::size_t i) const { return names_[i]; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, long> map_;
};

} // namespace kq::edt
