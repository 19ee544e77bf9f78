// The text of the relay-usage view: which relays and registers the last ladder compile used.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/RelayUsageTable.h"

#include <string>

namespace kq::ladder {

// Page 1 is "All"; pages 2..8 are P, M, F, K, T, C and D. Any other page gives nothing.
std::string relayUsageText(int page, const RelayUsageTable& usage, const AliasLookup& aliases);

} // namespace kq::ladder
