// The pin list's state store: its image as radix-64 text and back.
#include "controls/pinview/PinStateStore.h"

#include "controls/pinview/Text64.h"

namespace kq {

int PinStateStore::ToText(std::string& text) const {
    text.clear();
    CRevolver ring;
    // Sorted, so that one list always gives one text; a reader accepts any order.
    if (!ToRevolver(ring, nullptr, nullptr, true))
        return 0;
    FxBytesToText64(ring.ToBytes(), text);
    return 1;
}

int PinStateStore::FromText(const std::string& text) {
    RemoveAll();
    std::string bytes;
    if (!FxText64ToBytes(text, bytes))
        return 0;
    CRevolver ring;
    ring.AppendText(bytes);
    // Half an image would restore some rows and not others; the caller is told instead.
    if (!FromRevolver(ring)) {
        RemoveAll();
        return 0;
    }
    return 1;
}

} // namespace kq
