// The system library cache: the library file cut into routines, read once per process.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kq::edt {

class CEdtSystemLibrary {
public:
    CEdtSystemLibrary() = default;
    virtual ~CEdtSystemLibrary();

    // 1 when the library is loaded (now or by an earlier call), 0 when the file cannot be read or
    // a routine head lacks "(". Once a load has succeeded the path is no longer looked at.
    int Load(const std::string& path, int codePage);
    // The record lines of the used routines (lower-cased names), in library order, joined by CR LF.
    std::string GetUsedContent(const std::unordered_set<std::string>& usedNames) const;

    // Routine names in library order, lower-cased as found in the heads.
    const std::vector<std::string>& RoutineNames() const { return routineNames; }
    // True when the lower-cased identifier names a routine of the library.
    bool IsRoutineName(const std::string& lowerName) const { return nameSet_.count(lowerName) != 0; }
    bool IsLoaded() const { return loaded_; }

    // The one cache of the process. It lives in a function-local static so that every editor
    // engine shares what was read; a library file changed while the process runs takes effect
    // only in a new process, as users of the maker's IDE expect.
    static CEdtSystemLibrary& Instance();
    // Forgets everything loaded; only tests call this, to stand for a fresh process.
    static void ResetInstance();

private:
    void RemoveAll();

    std::vector<std::string> routineNames;
    std::unordered_map<std::string, std::string> content_; // name -> its record lines
    std::unordered_set<std::string> nameSet_;
    bool loaded_ = false;
};

} // namespace kq::edt
