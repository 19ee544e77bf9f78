// Receivers that keep what arrives the way the editor control and the support library keep it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ide/texts/TextSinks.h"
#include "platform/CodePage.h"

namespace kq::testing {

// The editor's help table: phrases lower-cased, a later text replaces an earlier one.
// refuseAt: the 0-based call that fails, as a missing control would.
class RecordingEditor : public HelpTooltipSink {
public:
    std::vector<std::pair<std::string, std::string>> calls;
    std::map<std::string, std::string> table;
    int refuseAt = -1;

    bool SetHelpTooltip(const std::string& phrase, const std::string& help) override {
        if (static_cast<int>(calls.size()) == refuseAt)
            return false;
        calls.emplace_back(phrase, help);
        table[platform::lowerAnsi(949, phrase)] = help;
        return true;
    }
};

class RecordingMenus : public MenuCaptionSink {
public:
    std::map<std::string, std::string> captions;
    std::map<std::string, bool> visible;
    std::vector<std::string> order;
    std::string refuseItem;

    bool setMenuCaption(const std::string& item, const std::string& caption) override {
        order.push_back(item);
        if (item == refuseItem)
            return false;
        captions[item] = caption;
        return true;
    }
    bool setMenuVisible(const std::string& item, bool shown) override {
        order.push_back(item);
        visible[item] = shown;
        return true;
    }
};

// The support library's two maps: text and key as registered, both under the lower-cased key.
class RecordingDropList : public DrlistTooltipSink {
public:
    std::vector<std::string> keys;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> registeredKeys;
    bool loaded = true;

    bool bnhDrlistSetTooltip(const std::string& key, const std::string& text) override {
        if (!loaded)
            return false;
        keys.push_back(key);
        texts[platform::lowerAnsi(949, key)] = text;
        registeredKeys[platform::lowerAnsi(949, key)] = key;
        return true;
    }
};

} // namespace kq::testing
