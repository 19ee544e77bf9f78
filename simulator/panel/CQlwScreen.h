// CQlwScreen: one screen of a screen definition file: its main picture, its touch areas
// (CQlwScreenArea) and the common items that every area takes; reading the definition text.
#pragma once

#include "simulator/panel/CQlwGRStyle.h"

#include <map>
#include <string>

namespace kq {

inline constexpr CQlwRect kNoAreaRect{-1, -1, -1, -1};

class CQlwScreenArea {
public:
    virtual ~CQlwScreenArea() = default;

    // An "area " line (any case) sets the keys it names; false for any other line.
    bool ParseLine(const std::string& line);
    // The common items as if they formed an area line of their own.
    void ApplyCommon(const std::map<std::string, std::string>& common);
    // Left and top inside, right and bottom outside.
    bool Contains(int x, int y) const;
    // What a press covers: the press-image rectangle when one is given, else the touch rectangle.
    CQlwRect PressedRect() const { return pressImageRect == kNoAreaRect ? rect : pressImageRect; }

    int id = 1;
    CQlwRect rect = kNoAreaRect;
    std::string pressImage;
    std::string pressSound;
    CQlwRect pressImageRect = kNoAreaRect;
    bool clip = false;
    int transparentColor = -1;
    int jumpScreen = -1;

private:
    void SetItem(const std::string& key, const std::string& value);
};

class CQlwScreen {
public:
    virtual ~CQlwScreen() = default;

    // Reads the definition file (NUL bytes read as blanks); false when it cannot be read.
    bool ParseDefinition(const std::string& path);
    void ParseText(const std::string& text);
    // A "common " line (any case): its items into the common map with lower-case keys.
    bool ParseCommonLine(const std::string& line);
    // The first area (in the map's order) whose touch rectangle holds the point; null for none.
    CQlwScreenArea* FindAreaAt(int x, int y);

    std::string mainImage;
    std::map<int, CQlwScreenArea> areas;
    std::map<std::string, std::string> common;
    std::string folder;
};

} // namespace kq
