// Defaults, applying, copying and the settings file of an option set; colour names; folders.
#include "editor/engine/CEdtGOption.h"

#include "editor/engine/CEdtKCData.h"
#include "editor/engine/EngineText.h"

#include <algorithm>
#include <cstdlib>

namespace kq::edt {

namespace {

// Keeps the editor's options as named values, corrects what a settings file brought in, and turns
// the values into the style members that drawing reads. The values sit in the inherited store
// under string keys, so a changed option takes effect only when ApplyToStyle copies it over.
// LoadSettings reads and then clamps but does not apply, which leaves that call to its user. One
// table of class colours supplies both the stored defaults and the fallbacks used while applying.
struct ClassDefault {
    COLORREF color;
    int bold;
};
const ClassDefault kClassDefaults[kColorClassCount] = {
    {RGB(0, 0, 0), 0},   {RGB(0, 0, 225), 0},    {RGB(50, 170, 50), 0},
    {RGB(255, 0, 0), 0}, {RGB(219, 109, 0), 0},  {RGB(121, 104, 47), 0},
    {RGB(0, 0, 0), 1},   {RGB(207, 99, 167), 0}, {RGB(0, 128, 192), 0},
};

} // namespace

std::string ClassColorKey(int n) {
    return "rcolor:" + std::to_string(n);
}
std::string ClassBoldKey(int n) {
    return "fntbold:" + std::to_string(n);
}

// Each flag picks a group to reset, and keys of a group not picked keep their values. The apply
// comes last so that the style sees the complete set.
void CEdtGOption::SetDefaults(int apply, int display, int editing) {
    if (display) {
        SetString(kOptFontFace, "Courier New");
        SetInt(kOptBackColor, static_cast<int>(RGB(255, 255, 255)));
        SetInt(kOptFontSize, 9);
        SetInt(kOptFixedFontsOnly, 1);
        for (int n = 0; n < kColorClassCount; ++n) {
            SetInt(ClassColorKey(n), static_cast<int>(kClassDefaults[n].color));
            SetInt(ClassBoldKey(n), kClassDefaults[n].bold);
        }
    }
    if (editing) {
        SetInt(kOptTabSize, 3);
        SetInt(kOptAutoIndent, 1);
        SetInt(kOptCharLevelUndo, 0);
        SetInt(kOptF3Find, 0);
        SetInt(kOptShowHelp, 1);
        SetInt(kOptBackgroundScan, 1);
        SetInt(kOptCompletion, 1);
        SetInt(kOptAcceptKey, 0);
        SetInt(kOptDivider, 1);
        // This limit and the letter minimum are stored as text, unlike the numbers above, and
        // ClampReadValues reads them back as text too.
        SetString(kOptMaxCandidates, "Unlimited");
        SetString(kOptMinLetters, "2");
    }
    if (apply)
        ApplyToStyle();
}

void CEdtGOption::ApplyToStyle() {
    // The line height and the tab width divide in drawing and hit testing: a font size or a tab
    // size below 1 counts as 1.
    m_fontSize = std::max(1, GetInt(kOptFontSize, 9));
    // The fraction is dropped: size 9 gives 16.2 and so a line height of 16.
    m_lineHeight = std::max(1, static_cast<int>(m_fontSize * 1.8));
    m_backColor = static_cast<COLORREF>(GetInt(kOptBackColor, static_cast<int>(RGB(255, 255, 255))));
    m_fontFace = GetString(kOptFontFace);
    m_tabSize = std::max(1, GetInt(kOptTabSize, 3));
    m_acceptKeyIndex = GetInt(kOptAcceptKey, 0);
    for (int n = 0; n < kColorClassCount; ++n) {
        m_classColors[n] =
            static_cast<COLORREF>(GetInt(ClassColorKey(n), static_cast<int>(kClassDefaults[n].color)));
        m_classBold[n] = GetInt(ClassBoldKey(n), kClassDefaults[n].bold);
    }
    // The derived steps wait until all the members above hold their new values.
    DeriveColors();
    SetFonts();
    MeasureCharacters();
    MeasureLineNumberBar();
    if (m_hint)
        m_hint->Reset();
}

// Makes no call to ApplyToStyle itself, so a caller that wants the display to follow applies
// afterwards.
void CEdtGOption::CopyFrom(const CEdtGOption& source) {
    Assign(source);
    CopyWordTables(source);
}

std::string CEdtGOption::GetSelectKeyHint() const {
    return m_acceptKeyIndex != 0 ? "<ENTER> key to select" : "<TAB> key to select";
}

namespace {

// Ranges of the values a settings file may hold. A damaged or hand-edited file must never make
// the editor unusable: a tab stop or a line height that overflows draws the text one pixel wide
// or high.
constexpr int kFontSizeLow = 4;
constexpr int kFontSizeHigh = 144;
constexpr int kTabSizeHigh = 999; // the preference sheet takes up to three digits
constexpr int kMinLettersHigh = 99;

// Writes only when a value is present and out of range, so a missing key is not created here. A
// font size of 500 becomes 144 and a tab size of 0 becomes 1.
void clampInt(CEdtGOption& options, const std::string& name, int low, int high) {
    int value = 0;
    if (options.GetIntAt(name, value) && (value < low || value > high))
        options.SetInt(name, std::clamp(value, low, high));
}

void clampColor(CEdtGOption& options, const std::string& name) {
    int value = 0;
    // A colour uses the low 24 bits only, so 0x01FF0000 is stored back as 0x00FF0000.
    if (options.GetIntAt(name, value) && (value & ~0x00FFFFFF))
        options.SetInt(name, value & 0x00FFFFFF);
}

} // namespace

void CEdtGOption::ClampReadValues() {
    clampInt(*this, kOptFontSize, kFontSizeLow, kFontSizeHigh);
    clampInt(*this, kOptTabSize, 1, kTabSizeHigh);
    clampInt(*this, kOptAcceptKey, 0, 1);
    clampColor(*this, kOptBackColor);
    for (int n = 0; n < kColorClassCount; ++n) {
        clampColor(*this, ClassColorKey(n));
        clampInt(*this, ClassBoldKey(n), 0, 1);
    }
    std::string text;
    // atoi yields 0 for text without a leading number, so "abc", "0" and "-5" all turn into
    // "Unlimited", while "20" stays.
    if (GetStringAt(kOptMaxCandidates, text) && text != "Unlimited" && std::atoi(text.c_str()) < 1)
        SetString(kOptMaxCandidates, "Unlimited");
    if (GetStringAt(kOptMinLetters, text)) {
        const int letters = std::atoi(text.c_str());
        // "250" becomes "99" and unreadable text, which counts as 0, becomes "1". Text whose
        // number is in range is kept unchanged.
        if (letters < 1 || letters > kMinLettersHigh)
            SetString(kOptMinLetters, std::to_string(std::clamp(letters, 1, kMinLettersHigh)));
    }
}

bool CEdtGOption::LoadSettings(const std::string& path) {
    if (!LoadFromFile(path, true))
        return false;
    ClampReadValues();
    return true;
}

bool CEdtGOption::SaveSettings(const std::string& path) const {
    return SaveToFile(path);
}

bool CEdtGOption::SaveSettings(const std::string& path, std::string& reason) const {
    return SaveToFile(path, reason);
}

COLORREF ColorNameToRgb(const std::string& text) {
    static const struct {
        const char* name;
        COLORREF color;
    } kNames[] = {{"black", RGB(0, 0, 0)},      {"white", RGB(255, 255, 255)}, {"green", RGB(0, 200, 0)},
                  {"blue", RGB(0, 0, 200)},     {"red", RGB(200, 0, 0)},       {"violet", RGB(180, 0, 180)},
                  {"yellow", RGB(180, 180, 0)}, {"gray", RGB(150, 150, 150)},  {"scarlet", RGB(200, 50, 0)}};
    // Names are matched without regard to case and have their own shades: "Red" gives 200, 0, 0,
    // while "#FF0000" gives 255, 0, 0.
    for (const auto& n : kNames)
        if (equalsNoCase(text, n.name))
            return n.color;
    // "#FF8000" is read at offsets 1, 3 and 5 as 255, 128 and 0. A pair such as "FG" stops after
    // its first digit and gives 15.
    if (text.size() == 7 && text[0] == '#') {
        // Each pair is read as far as its hexadecimal digits go.
        auto pair = [&](std::size_t at) {
            int value = 0;
            for (std::size_t i = at; i < at + 2 && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
                value = value * 16 + std::stoi(std::string(1, text[i]), nullptr, 16);
            return value;
        };
        return RGB(pair(1), pair(3), pair(5));
    }
    return RGB(0, 0, 0);
}

std::string GetSettingsFilePath() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/SrcEdit/Settings.bin";
}

std::string GetBackupFolderPath() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/SrcEdit/Backup";
}

} // namespace kq::edt
