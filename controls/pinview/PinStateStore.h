// The named-variable store of the pin list's state and its radix-64 text.
#pragma once

#include "framework/CFxAssignGroup.h"

#include <string>

namespace kq {

class PinStateStore : public CFxAssignStore {
public:
    // 1 and the text of the store's image, without line breaks.
    int ToText(std::string& text) const;
    // 1 when the text decoded and its image parsed completely; 0 leaves the store empty.
    int FromText(const std::string& text);
};

} // namespace kq
