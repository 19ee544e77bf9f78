// The IDE's settings file "qmstudio.ini": its sections, keys and defaults, and the recent-file list.
// There is no in-memory copy: every read goes to the file and every change is written at once.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace kq {

inline constexpr const char* kIdeSettingsFile = "qmstudio.ini";

// [Screen], in twips, corrected as start-up reads them.
struct ScreenSettings {
    int top = 105;
    int left = 105;
    int width = 14540;
    int height = 11175;
    int ttSubSize = 4000;
};

// [Setup].
struct SetupSettings {
    int portNum = 0;
    int csai = 400;
    int color = 1;
    int monSpeed = 5;
    int askStart = 1;
    int waitTime = 7;
    int tipShow = 1;
    bool autorun = true;
    bool autosave = true;
};

// [Font]: the ladder board's font; the IDE never writes it.
struct FontSettings {
    std::string name; // ANSI bytes
    int size = 9;
    bool bold = false;
    bool italic = false;
};

class IdeSettings {
public:
    // A bare name lives in the settings folder; tests pass a full path.
    explicit IdeSettings(std::string file = kIdeSettingsFile) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    ScreenSettings readScreen() const;
    SetupSettings readSetup() const;
    FontSettings readFont() const;

    // Writes one key; the result is the platform's (callers may ignore it). A write that fails is
    // handed to the failure report with the file and the reason: once, until a write works again.
    bool WriteSetting(const std::string& section, const std::string& key, const std::string& value) const;
    using FailureReport = std::function<void(const std::string& path, const std::string& reason)>;
    void SetFailureReport(FailureReport report) { report_ = std::move(report); }
    // Close and Exit keep the window's place.
    void writeScreen(int left, int top, int width, int height) const;

    // "File1".."File5", whole; "none" when missing.
    std::string recentSlot(int slot) const;
    void setRecentSlot(int slot, const std::string& value) const;

private:
    std::string file_;
    FailureReport report_;
    mutable bool told_ = false;
};

// The four recent-file entries of the File menu, mirroring "File1".."File4" of the settings file.
class RecentFiles {
public:
    explicit RecentFiles(const IdeSettings& settings) : settings_(settings) {}

    // Start-up: captions from the file; an entry is shown when its value does not begin with "none".
    void load();
    // Puts the project at the top of the list (Open and Save As).
    void UpdateRecentFiles(const std::string& projectPath);
    // The user chose entry k (1..4): entries 2..4 swap places with entry 1, in the menu and the file.
    void chooseEntry(int k);

    const std::string& caption(int k) const { return captions_.at(k - 1); }
    bool visible(int k) const { return visible_.at(k - 1); }

private:
    const IdeSettings& settings_;
    std::array<std::string, 4> captions_{};
    std::array<bool, 4> visible_{};
};

// A slot value that begins with "none" is an empty slot.
bool isEmptyRecentSlot(const std::string& value);

} // namespace kq
