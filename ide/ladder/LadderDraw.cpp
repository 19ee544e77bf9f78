// Placing the system F-relay aliases into the alias table.
#include "ide/ladder/LadderDraw.h"

#include "ide/ladder/LadderText.h"

#include <algorithm>
#include <string>

namespace kq::ladder::LadderDraw {

// Fills the alias table behind the saved user aliases with upper-cased system names and sets the
// count last: capacity 100 with 90 saved aliases leaves room for ten, so ten entries go in and the
// count becomes 100.
void AddSystemAliases(AliasTableAccess& table) {
    const int first = table.savedUserAliasCount();
    const int room = std::max(0, table.aliasCapacity() - first);
    const int count = std::min(room, static_cast<int>(kSystemAliases.size()));
    for (int k = 0; k < count; ++k) {
        const SystemAlias& alias = kSystemAliases[static_cast<std::size_t>(k)];
        table.setAliasEntry(first + k, upperAnsi(alias.name), std::string(alias.target));
    }
    table.setAliasCount(first + count);
}

} // namespace kq::ladder::LadderDraw
