// An editor option set: named typed values on the framework's store, applied to a display style;
// the settings file, colour names and the engine's folders.
#pragma once

#include "editor/engine/CEdtDisplayStyle.h"
#include "framework/CFxAssignGroup.h"

#include <string>

namespace kq::edt {

class CEdtSuggestHint;

class CEdtGOption : public CFxAssignGroup, public CEdtDisplayStyle {
public:
    CEdtGOption() = default;
    ~CEdtGOption() override = default;

    void SetDefaults(int apply, int display, int editing);
    void ApplyToStyle();
    void CopyFrom(const CEdtGOption& source);
    int LinesToPixels(int count) const { return count * m_lineHeight; }
    int PixelsToLines(int offset) const { return offset / m_lineHeight; }
    std::string GetSelectKeyHint() const;

    // The settings file: read merging into the defaults (false when it cannot be read, which
    // leaves the values as they were); written whole (false when it cannot be written).
    bool LoadSettings(const std::string& path);
    bool SaveSettings(const std::string& path) const;
    // The same; `reason` says why a file could not be written.
    bool SaveSettings(const std::string& path, std::string& reason) const;

    // Restarted by every apply.
    void SetSuggestHint(CEdtSuggestHint* hint) { m_hint = hint; }

private:
    CEdtSuggestHint* m_hint = nullptr;
};

// The two option sets of an engine: the main view's, kept in the settings file, and the preference
// preview's.
struct CEdtOptionSets {
    CEdtGOption main;
    CEdtGOption preview;
};

// Colour names of the host's colour operations; "#RRGGBB"; anything else is black.
COLORREF ColorNameToRgb(const std::string& text);

// The application-data folder + "/SrcEdit/Settings.bin" and + "/SrcEdit/Backup".
std::string GetSettingsFilePath();
std::string GetBackupFolderPath();

// Option keys.
inline constexpr const char* kOptFontFace = "fntface";
inline constexpr const char* kOptFontSize = "fntsize";
inline constexpr const char* kOptBackColor = "oevbcolor";
inline constexpr const char* kOptFixedFontsOnly = "show_only_fntwfixed";
inline constexpr const char* kOptTabSize = "tbacount";
inline constexpr const char* kOptAutoIndent = "auto_indent";
inline constexpr const char* kOptCharLevelUndo = "char_level_undo";
inline constexpr const char* kOptF3Find = "f3find";
inline constexpr const char* kOptShowHelp = "show_epawindow";
inline constexpr const char* kOptBackgroundScan = "enable_kcheck";
inline constexpr const char* kOptCompletion = "enable_zsuggest";
inline constexpr const char* kOptAcceptKey = "zsnpkindex";
inline constexpr const char* kOptDivider = "usrdwhether";
inline constexpr const char* kOptMaxCandidates = "mzsncount";
inline constexpr const char* kOptMinLetters = "izspslength";
std::string ClassColorKey(int n); // "rcolor:" + n
std::string ClassBoldKey(int n);  // "fntbold:" + n

} // namespace kq::edt
