// The drop-down input line's lists, tooltips and result.
#include "benchaid/DrlistRegistry.h"

#include "platform/CodePage.h"

namespace kq {

// Keeps lists by number and help texts by lower-cased key. SetList copies the current width into
// the list, so SetEditboxWidth has to run before it to have an effect. SetTooltip fills two maps
// under one lowered key, and the two lookups expect a key that is already lowered.
int DrlistRegistry::SetEditboxWidth(int width) {
    defaultInputWidth_ = width;
    return width;
}

int DrlistRegistry::SetList(int listId, int columns, const std::string& items) {
    const int width = listId == kFullWidthList ? 0 : defaultInputWidth_;
    // The list held here before is destroyed, so pointers List returned for it become invalid.
    lists_[listId] = std::make_unique<CDrlistSpec>(columns, width, items);
    return 1;
}

CDrlistSpec* DrlistRegistry::List(int listId) {
    auto it = lists_.find(listId);
    return it == lists_.end() ? nullptr : it->second.get();
}

void DrlistRegistry::SetTooltip(const std::string& key, const std::string& text) {
    const std::string lower = platform::lowerAnsi(key);
    tooltipTexts_[lower] = text;
    registeredKeys_[lower] = key;
}

std::optional<std::string> DrlistRegistry::RegisteredKey(const std::string& lowerKey) const {
    auto it = registeredKeys_.find(lowerKey);
    if (it == registeredKeys_.end())
        return std::nullopt;
    return it->second;
}

std::string DrlistRegistry::TooltipText(const std::string& lowerKey) const {
    auto it = tooltipTexts_.find(lowerKey);
    return it == tooltipTexts_.end() ? std::string() : it->second;
}

} // namespace kq
