// The compiler's alias table seen through the ladder side's alias interface. Header only: the
// program that includes it links the compiler's library.
#pragma once

#include "ide/compiler/CompilerTables.h"
#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/LadderText.h"

#include <algorithm>

namespace kq::ladder {

class CompilerAliasAdapter : public AliasTableAccess {
public:
    explicit CompilerAliasAdapter(kq::AliasTable& table) : table_(table) {}

    // The compiler's FindAlias compares the upper-cased name; so does this.
    std::optional<std::string> FindAlias(std::string_view name) const override {
        const int index = table_.findName(upperAnsi(name));
        return index < 0 ? std::nullopt : std::optional<std::string>(table_.target(index));
    }
    std::optional<std::string> FindAliasTarget(std::string_view relay) const override {
        const int index = table_.findTarget(std::string(relay));
        return index < 0 ? std::nullopt : std::optional<std::string>(table_.name(index));
    }
    int savedUserAliasCount() const override { return table_.savedUserCount(); }
    int aliasCapacity() const override { return kAliasTableSize; }
    // System aliases are written in rising order from the saved count, so each entry is an
    // append behind the ones before it.
    void setAliasEntry(int index, const std::string& name, const std::string& target) override {
        table_.setCount(index);
        table_.append(name, target);
    }
    void setAliasCount(int count) override { table_.setCount(count); }
    int aliasCount() const override { return std::min(table_.count(), kAliasTableSize); }
    std::string aliasName(int index) const override { return table_.name(index); }
    std::string aliasTarget(int index) const override { return table_.target(index); }

private:
    kq::AliasTable& table_;
};

} // namespace kq::ladder
