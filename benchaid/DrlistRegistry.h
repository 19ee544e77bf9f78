// What the drop-down input line keeps between prompts: the registered candidate lists, the
// instruction tooltips and their keys, the default input width and the last accepted text.
#pragma once

#include "benchaid/CDrlistSpec.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kq {

class DrlistRegistry {
public:
    static constexpr int kDefaultInputWidth = 330;
    // The list whose input line always runs to the host's right edge.
    static constexpr int kFullWidthList = 2;

    // Width for lists registered from now on; those registered before keep theirs.
    int SetEditboxWidth(int width);
    int defaultInputWidth() const { return defaultInputWidth_; }

    // Registers the list under listId, replacing any list there. Always 1.
    int SetList(int listId, int columns, const std::string& items);
    // The list under listId, or null.
    CDrlistSpec* List(int listId);

    // Keys are matched without regard to letter case; a later key of any case replaces both the
    // text and the spelling that the line puts back.
    void SetTooltip(const std::string& key, const std::string& text);
    // The key as registered, for a lower-cased key; nothing when it is not registered.
    std::optional<std::string> RegisteredKey(const std::string& lowerKey) const;
    // The help text of a lower-cased key; empty when there is none.
    std::string TooltipText(const std::string& lowerKey) const;

    const std::string& result() const { return result_; }
    void SetResult(std::string text) { result_ = std::move(text); }

    DrlistMatchMap& matches() { return matches_; }

private:
    std::map<int, std::unique_ptr<CDrlistSpec>> lists_;
    std::map<std::string, std::string> tooltipTexts_;
    std::map<std::string, std::string> registeredKeys_;
    DrlistMatchMap matches_;
    std::string result_;
    int defaultInputWidth_ = kDefaultInputWidth;
};

} // namespace kq
