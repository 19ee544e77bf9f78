// Saves that fail: the text the user is shown, and telling it once rather than at every retry.
#pragma once

#include <set>
#include <string>

namespace kq {

// "File Save Error :" and the file, then the reason on a line of its own; the Korean interface has
// its own first words. The file comes in the disk's form and the reason as the system words it, in
// the user's language; both are UTF-8 and each is converted once, so that the whole text is in the
// code page, the form every message box of the system takes. Korean texts are kept in code page 949,
// so the Korean interface's text is 949 throughout.
std::string FxSaveFailureText(const std::string& diskPath, const std::string& reason, bool korean = false);

// A file whose saves keep failing is told the first time only, and again after a save of it has
// worked, so a timer or a setting written key by key never buries the user in boxes.
class FxSaveFailureNotice {
public:
    // True when this failure is to be told now.
    bool ShouldTell(const std::string& path) { return m_told.insert(path).second; }
    void Saved(const std::string& path) { m_told.erase(path); }

private:
    std::set<std::string> m_told;
};

} // namespace kq
