// The IDE's settings file and recent-file list.
#include "ide/settings/IdeSettings.h"

#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <algorithm>

namespace kq {

namespace {

// Room for any path the system can open: a recent entry cut short would name a file that is not
// there (Linux paths are often longer than the 149 characters the old buffer kept).
constexpr std::size_t kRecentBuffer = 4096 + 1;

std::string trim(std::string s) {
    auto notBlank = [](unsigned char c) { return c != ' ' && c != '\t'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
    s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
    return s;
}

// "True"/"False" as the settings file spells them; a number counts as true when not zero.
bool toBoolean(const std::string& text) {
    std::string t = platform::lowerAnsi(trim(text));
    if (t == "true")
        return true;
    if (t.empty() || t == "false")
        return false;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    return end != t.c_str() && v != 0;
}

std::string slotKey(int slot) {
    return "File" + std::to_string(slot);
}

} // namespace

bool isEmptyRecentSlot(const std::string& value) {
    return value.compare(0, 4, "none") == 0;
}

ScreenSettings IdeSettings::readScreen() const {
    ScreenSettings s;
    s.top = std::max(0, platform::getPrivateProfileInt("Screen", "Top", 105, file_));
    s.left = std::max(0, platform::getPrivateProfileInt("Screen", "Left", 105, file_));
    s.width = std::max(8000, platform::getPrivateProfileInt("Screen", "Width", 14540, file_));
    s.height = std::max(8000, platform::getPrivateProfileInt("Screen", "Height", 11175, file_));
    s.ttSubSize = platform::getPrivateProfileInt("Screen", "ttSubSize", 4000, file_);
    return s;
}

SetupSettings IdeSettings::readSetup() const {
    SetupSettings s;
    s.portNum = platform::getPrivateProfileInt("Setup", "PortNum", 0, file_);
    s.csai = std::max(150, platform::getPrivateProfileInt("Setup", "Csai", 400, file_));
    s.color = platform::getPrivateProfileInt("Setup", "Color", 1, file_);
    s.monSpeed = platform::getPrivateProfileInt("Setup", "MonSpeed", 5, file_);
    s.askStart = platform::getPrivateProfileInt("Setup", "AskStart", 1, file_);
    s.waitTime = platform::getPrivateProfileInt("Setup", "WaitTime", 7, file_);
    s.tipShow = platform::getPrivateProfileInt("Setup", "TipShow", 1, file_);
    s.autorun = platform::getPrivateProfileInt("Setup", "Autorun", 1, file_) == 1;
    s.autosave = platform::getPrivateProfileInt("Setup", "Autosave", 1, file_) == 1;
    return s;
}

FontSettings IdeSettings::readFont() const {
    FontSettings f;
    // The default face is the Korean "Gulim", kept in the ANSI code page like every other text.
    const std::string gulim = platform::fromUtf8(949, "\xEA\xB5\xB4\xEB\xA6\xBC");
    f.name = trim(platform::getPrivateProfileString("Font", "FontName", gulim, 100, file_));
    f.size = platform::getPrivateProfileInt("Font", "FontSize", 9, file_);
    f.bold = toBoolean(platform::getPrivateProfileString("Font", "FontBold", "False", 10, file_));
    f.italic = toBoolean(platform::getPrivateProfileString("Font", "FontItalic", "False", 10, file_));
    return f;
}

bool IdeSettings::WriteSetting(const std::string& section, const std::string& key,
                               const std::string& value) const {
    std::string reason;
    if (platform::writePrivateProfileString(section, key, value, file_, reason)) {
        told_ = false;
        return true;
    }
    // The file keeps its old text; the user learns that the change will not be there next time.
    if (report_ && !told_) {
        told_ = true;
        report_(platform::profilePath(file_).string(), reason);
    }
    return false;
}

void IdeSettings::writeScreen(int left, int top, int width, int height) const {
    WriteSetting("Screen", "Left", std::to_string(left));
    WriteSetting("Screen", "Top", std::to_string(top));
    WriteSetting("Screen", "Width", std::to_string(width));
    WriteSetting("Screen", "Height", std::to_string(height));
}

std::string IdeSettings::recentSlot(int slot) const {
    return platform::getPrivateProfileString("LastOpen", slotKey(slot), "none", kRecentBuffer, file_);
}

void IdeSettings::setRecentSlot(int slot, const std::string& value) const {
    WriteSetting("LastOpen", slotKey(slot), value);
}

void RecentFiles::load() {
    for (int k = 1; k <= 4; ++k) {
        captions_[k - 1] = settings_.recentSlot(k);
        visible_[k - 1] = !isEmptyRecentSlot(captions_[k - 1]);
    }
}

void RecentFiles::UpdateRecentFiles(const std::string& projectPath) {
    if (projectPath == captions_[0])
        return;
    // A project already in the list moves up: only the entries above its old place move down,
    // so nothing below it (the fifth slot included) falls off.
    for (int k = 2; k <= 4; ++k) {
        if (captions_[k - 1] != projectPath)
            continue;
        for (int slot = k; slot >= 2; --slot)
            settings_.setRecentSlot(slot, captions_[slot - 2]);
        settings_.setRecentSlot(1, projectPath);
        load();
        return;
    }
    // A new project: shift down one slot; the old File5 falls off.
    settings_.setRecentSlot(5, captions_[3]);
    settings_.setRecentSlot(4, captions_[2]);
    settings_.setRecentSlot(3, captions_[1]);
    settings_.setRecentSlot(2, captions_[0]);
    settings_.setRecentSlot(1, projectPath);
    // Close a gap, top to bottom.
    for (int slot = 2; slot <= 4; ++slot) {
        if (isEmptyRecentSlot(settings_.recentSlot(slot))) {
            settings_.setRecentSlot(slot, settings_.recentSlot(slot + 1));
            settings_.setRecentSlot(slot + 1, "none");
        }
    }
    for (int k = 1; k <= 4; ++k) {
        captions_[k - 1] = settings_.recentSlot(k);
        if (!isEmptyRecentSlot(captions_[k - 1]))
            visible_[k - 1] = true;
    }
}

void RecentFiles::chooseEntry(int k) {
    if (k < 2 || k > 4)
        return;
    std::swap(captions_[0], captions_[k - 1]);
    settings_.setRecentSlot(1, captions_[0]);
    settings_.setRecentSlot(k, captions_[k - 1]);
}

} // namespace kq
