// Reading screen definition files into screens and their touch areas.
#include "simulator/panel/CQlwScreen.h"

#include "framework/FxStrings.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "simulator/panel/CQlwUtil.h"

namespace kq {

namespace {

// The items after the line's keyword as trimmed pairs; keys in lower case.
std::map<std::string, std::string> itemsOf(const std::string& rest) {
    StringArray keys;
    StringArray values;
    // Lower-casing the keys lets SetItem and the main_image lookup compare plain strings. A key
    // given twice keeps its last value. "ID = 3; Clip_Mode = Yes" becomes id "3" and clip_mode
    // "Yes", the value's case being kept.
    CQlwTextUtil::FxSplitPairs(rest, keys, values, '=', ';');
    std::map<std::string, std::string> items;
    for (std::size_t i = 0; i < keys.size(); ++i)
        items[platform::lowerAnsi(FxTrimText(keys[i]))] = FxTrimText(values[i]);
    return items;
}

CQlwRect rectOf(const std::string& text) {
    // Fields that are missing stay 0: "10,20,110" gives {10, 20, 110, 0}, which differs from
    // kNoAreaRect and so counts as a given rectangle.
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        std::string field;
        if (CQlwTextUtil::FxGetField(text, i, ',', field))
            v[i] = FxAtoi(field);
    }
    return {v[0], v[1], v[2], v[3]};
}

// The line trimmed and cut before its comment.
std::string contentOf(const std::string& line) {
    std::string text = FxTrimText(line);
    // The cut follows the trim, so blanks before the comment remain at the end; itemsOf trims them
    // off the last value.
    CQlwTextUtil::FxCutAt(text, "//");
    return text;
}

} // namespace

bool CQlwScreenArea::ParseLine(const std::string& line) {
    const std::string text = contentOf(line);
    if (!FxStartsWith(text, "area ", true))
        return false;
    // 5 is the length of "area ", blank included; ParseCommonLine skips 7 for "common ".
    for (const auto& [key, value] : itemsOf(text.substr(5)))
        SetItem(key, value);
    return true;
}

// Expects lower-case keys, as itemsOf makes them. Unknown keys are ignored, and fields that no key
// names keep their earlier values.
void CQlwScreenArea::SetItem(const std::string& key, const std::string& value) {
    if (key == "id") {
        id = FxAtoi(value);
    } else if (key == "rect") {
        rect = rectOf(value);
    } else if (key == "press_image") {
        pressImage = value;
    } else if (key == "press_sound") {
        pressSound = value;
    } else if (key == "press_image_rect") {
        pressImageRect = rectOf(value);
    } else if (key == "transparent_color") {
        // Only the "&H" hexadecimal form is taken, so "&HFF" gives 255. A value without the prefix
        // leaves the colour as it was, -1 by default.
        if (FxStartsWith(value, "&H", true))
            transparentColor = FxHexToInt(value.substr(2));
    } else if (key == "clip_mode") {
        clip = platform::lowerAnsi(value) == "yes";
    } else if (key == "jump_screen") {
        jumpScreen = FxAtoi(value);
    }
}

// Runs after the area's own line, so a common item replaces the value that the area gave for the
// same key. main_image is left out because it belongs to the screen.
void CQlwScreenArea::ApplyCommon(const std::map<std::string, std::string>& items) {
    for (const auto& [key, value] : items)
        if (key != "main_image")
            SetItem(key, value);
}

bool CQlwScreenArea::Contains(int x, int y) const {
    // Areas that share an edge never both hold a point on it: {0, 0, 10, 10} holds (9, 9) but not
    // (10, 9). kNoAreaRect has no width and holds nothing.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

bool CQlwScreen::ParseDefinition(const std::string& path) {
    std::string text;
    if (!CQlwFileUtil::FxReadFileText(path, text, true, ' '))
        return false;
    ParseText(text);
    return true;
}

void CQlwScreen::ParseText(const std::string& text) {
    areas.clear();
    common.clear();
    // Empty lines are neither area nor common lines.
    for (const std::string& line : platform::splitLineTexts(text)) {
        CQlwScreenArea area;
        // The map is keyed by id, so a later area line with the same id replaces the earlier one
        // whole. A line without an id gets the default 1.
        if (area.ParseLine(line))
            areas[area.id] = area;
        else
            ParseCommonLine(line);
    }
    // Waiting until every line is read lets a common line stand anywhere in the file and still
    // reach all areas.
    for (auto& [id, area] : areas)
        area.ApplyCommon(common);
    const auto main = common.find("main_image");
    mainImage = main == common.end() ? std::string() : main->second;
}

bool CQlwScreen::ParseCommonLine(const std::string& line) {
    const std::string text = contentOf(line);
    if (!FxStartsWith(text, "common ", true))
        return false;
    // Several common lines add up in one map; for a repeated key the last line counts.
    for (const auto& [key, value] : itemsOf(text.substr(7)))
        common[key] = value;
    return true;
}

// The map runs by ascending id, so where areas 2 and 5 overlap, 2 gets the touch. The pointer
// leads into the map and is good only until ParseText clears it.
CQlwScreenArea* CQlwScreen::FindAreaAt(int x, int y) {
    for (auto& [id, area] : areas)
        if (area.Contains(x, y))
            return &area;
    return nullptr;
}

} // namespace kq
