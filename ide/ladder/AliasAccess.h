// What the ladder side needs of the compiler's alias table: lookups, and room for system aliases.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kq::ladder {

// Lookups over the alias table. The compiler owns the table; a thin adapter over it implements
// this, tests seed a fake.
class AliasLookup {
public:
    virtual ~AliasLookup() = default;
    // Target relay text of the first alias whose name equals `name` upper-cased (as the
    // compiler's FindAlias compares), or nothing.
    virtual std::optional<std::string> FindAlias(std::string_view name) const = 0;
    // Name of the first alias whose target equals `relay` exactly, or nothing.
    virtual std::optional<std::string> FindAliasTarget(std::string_view relay) const = 0;
};

// Write access for the editor's system aliases, which go behind the saved user-alias count.
class AliasTableAccess : public AliasLookup {
public:
    virtual int savedUserAliasCount() const = 0;
    virtual int aliasCapacity() const = 0; // number of entries the table has (1001)
    virtual void setAliasEntry(int index, const std::string& name, const std::string& target) = 0;
    virtual void setAliasCount(int count) = 0;
    // The entries in use, 0 .. aliasCount() - 1; upper-case names and their target relays.
    virtual int aliasCount() const = 0;
    virtual std::string aliasName(int index) const = 0;
    virtual std::string aliasTarget(int index) const = 0;
};

} // namespace kq::ladder
