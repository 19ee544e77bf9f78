// The engine's developer facilities: switch, debug log, named trace values, version step and the
// release-folder tool.
#include "simulator/panel/CQlwDeveloper.h"

#include "framework/FxFormatPaddedNumber.h"
#include "framework/FxSystemUtil.h"
#include "platform/Profile.h"
#include "platform/TextLines.h"
#include "simulator/panel/CQlwUtil.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace kq {

namespace {

namespace fs = std::filesystem;

// The clock is built on the first call and lives until the program ends, so the pointer a
// CQlwDeveloper keeps to it never dangles.
platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

// A missing key reads as an empty string, which the tools below take as "leave this part out".
std::string readPath(const std::string& ini, const char* key) {
    return platform::getPrivateProfileString("paths", key, "", 2000, ini);
}

// Overwrites an existing target and reports failure by its result instead of throwing. It does not
// create the target's folder, so callers make the folders first.
bool copyOver(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// Adds the owner's write bit and keeps the other permissions; a failure is ignored.
void makeWritable(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

// A release folder made afresh: one that exists is replaced only when the developer agrees.
bool freshReleaseFolder(const fs::path& release, CQlwDeveloperHost& host) {
    std::error_code ec;
    if (fs::exists(release, ec)) {
        // A refusal returns false with the old folder untouched, and both publishing tools then
        // stop before they create or copy anything.
        if (!host.AskYesNo("이미 존재합니다. 지우고 다시 만들까요? \r\n\r\n" + release.string(), ""))
            return false;
        fs::remove_all(release, ec);
    }
    // True only means the place was cleared or was empty to begin with: the folder itself is
    // created by the caller afterwards.
    return true;
}

// One step of a release: source, target and the text shown when the copy fails. The text is held
// as a bare pointer, so it must outlive the list; the callers use string literals.
struct ReleaseCopy {
    fs::path from;
    fs::path to;
    const char* error;
};

// Copies in order, stopping at the first that fails with its numbered message; after each copy the
// hook may adjust what was copied.
bool copyAll(const std::vector<ReleaseCopy>& copies, CQlwDeveloperHost& host,
             const std::function<void(std::size_t)>& afterCopy = {}) {
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // A failure leaves the copies made before it in place; nothing is rolled back.
        if (!copyOver(copies[i].from, copies[i].to)) {
            host.Message(copies[i].error);
            return false;
        }
        // The hook is optional, and calling an empty std::function would throw. It gets the index
        // of the entry just copied, so it runs only after a success.
        if (afterCopy)
            afterCopy(i);
    }
    return true;
}

// Each line's text through `stamp`, which tells whether it changed the line; every line keeps its
// own end, so a file written back differs only in the lines stamped. True when any changed.
bool stampLines(std::string& text, const std::function<bool(std::string&)>& stamp) {
    std::string stamped;
    bool changed = false;
    for (const platform::TextLine& line : platform::splitTextLines(text)) {
        std::string own(line.text);
        // The call stands before the "||" on purpose: the other way round, the first changed line
        // would short-circuit the rest and leave them unstamped.
        changed = stamp(own) || changed;
        stamped.append(own).append(line.end);
    }
    text = std::move(stamped);
    return changed;
}

} // namespace

// Without the settings file the defaults stand: empty paths, and no Control Box. The product and
// program names are never read from the file, so they keep the values of the struct.
CQlwDeveloperPaths CQlwDeveloperPaths::Load(const std::string& iniPath) {
    CQlwDeveloperPaths paths;
    if (!FxFileExists(iniPath))
        return paths;
    paths.engineLibrary = readPath(iniPath, "engine_library");
    paths.firmwareScript = readPath(iniPath, "firmware_script");
    paths.firmwareSource = readPath(iniPath, "firmware_source");
    paths.releaseRoot = readPath(iniPath, "release_root");
    paths.buildFolder = readPath(iniPath, "build_folder");
    paths.showControlBox = platform::getPrivateProfileInt("paths", "show_control_box", 0, iniPath) != 0;
    return paths;
}

// The settings file takes the marker's folder: a marker "/home/dev/marker" gives
// "/home/dev/panel-developer.ini". Without a marker path the result is empty.
std::string CQlwDeveloperPaths::DefaultIniPath() {
    const std::string marker = FxDebugMarkerPath();
    return marker.empty() ? std::string() : (fs::path(marker).parent_path() / "panel-developer.ini").string();
}

// The pointers are kept, not owned, so whatever is passed must outlive this object. Null variables
// and a null clock are replaced here, while a null switch stays null and is resolved at each query
// in FxIsLogMarkerPresent.
CQlwDeveloper::CQlwDeveloper(DebugMarker* developerSwitch, CFxSharedVars* vars, platform::Clock* clock)
    : switch_(developerSwitch), vars_(vars ? vars : &FxModuleSharedVars()),
      clock_(clock ? clock : &systemClock()), trace_(developerSwitch) {}

bool CQlwDeveloper::FxIsLogMarkerPresent() {
    // Asked afresh on each call, with no result kept in this class.
    return switch_ ? switch_->present() : FxIsDebugMarkerPresent();
}

std::string CQlwDeveloper::FxGetDebugLogPath() {
    // The process id in the name gives each running process its own log setting: process 4321
    // reads "lgwpath_4321".
    return FxReadSharedVariable("lgwpath_" + std::to_string(getpid()), nullptr, *vars_);
}

// Each part is padded to two decimal digits, so 9, 5, 3 and "start" give "[09:05:03] start" and a
// line end.
std::string CQlwDeveloper::FxDebugLogLine(int hour, int minute, int second, const std::string& text) {
    return "[" + FxFormatPaddedNumber(hour, 10, 2) + ":" + FxFormatPaddedNumber(minute, 10, 2) + ":" +
           FxFormatPaddedNumber(second, 10, 2) + "] " + text + "\r\n";
}

int CQlwDeveloper::FxAppendDebugLog(const std::string& text) {
    if (!FxIsLogMarkerPresent())
        return 1;
    const std::string path = FxGetDebugLogPath();
    if (path.empty())
        return 1;
    const std::time_t now = std::chrono::system_clock::to_time_t(clock_->wallNow());
    std::tm local{};
    localtime_r(&now, &local);
    // Binary mode keeps the "\r\n" ends exactly as written, and append mode adds to the earlier
    // entries. The file is created when missing, but its folder is not.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return 0;
    out << FxDebugLogLine(local.tm_hour, local.tm_min, local.tm_sec, text) << "\r\n";
    return out ? 1 : 0;
}

void CQlwDeveloper::FxTraceNamedValue(const std::string& name, const std::string& value) {
    if (!FxIsLogMarkerPresent())
        return;
    // The window is ensured before the delivery, so that the value has somewhere to go. A name
    // "speed" with the value "12" is sent as "xts:speed=12".
    trace_.FxEnsureTraceWindow();
    trace_.FxTraceDeliver("xts:" + name + "=" + value);
}

void CQlwDeveloper::FxTraceSend(const std::string& text) {
    trace_.FxTraceSend(text.c_str(), false);
}

bool CQlwDeveloper::FxWriteTextFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // create_directories also returns false when the folder already exists, so is_directory has to
    // be asked first or each write into an existing folder would count as a failure. A bare file
    // name has no folder part and skips both.
    if (!folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec)) {
        FxAppendDebugLog("J92");
        return false;
    }
    if (!CQlwFileUtil::FxWriteWholeFile(path, text)) {
        FxAppendDebugLog("J22");
        return false;
    }
    return true;
}

// A count above four is cut to the array's size. Version 1, 0, 0, 0 with "_" gives "1_0_0_0", and
// with a count of 2 gives "1_0".
std::string CQlwDeveloper::VersionText(const char* separator, std::size_t count) const {
    std::string text;
    for (std::size_t i = 0; i < std::min(count, version.size()); ++i)
        text += (i ? separator : "") + std::to_string(version[i]);
    return text;
}

bool CQlwDeveloper::StampVersionLine(std::string& line, const std::array<int, 4>& v) {
    const std::string plain = std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) +
                              "," + std::to_string(v[3]);
    // The quoted form ends in a backslash and a zero as two written characters, the way a resource
    // script spells a terminating null; it is not a null byte in the file.
    const std::string quoted = "\"" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " +
                               std::to_string(v[2]) + ", " + std::to_string(v[3]) + "\\0\"";
    const std::pair<const char*, const std::string*> keywords[] = {{"FILEVERSION ", &plain},
                                                                   {"PRODUCTVERSION ", &plain},
                                                                   {"VALUE \"FileVersion\", ", &quoted},
                                                                   {"VALUE \"ProductVersion\", ", &quoted}};
    // The first keyword found decides, and the match is case-sensitive. Text before the keyword,
    // such as indentation, is kept, and all that follows it is replaced: "  FILEVERSION 0,9,0,0"
    // becomes "  FILEVERSION 1,0,0,0" for version 1, 0, 0, 0.
    for (const auto& [keyword, tail] : keywords) {
        const std::size_t at = line.find(keyword);
        if (at == std::string::npos)
            continue;
        const std::string stamped = line.substr(0, at + std::string(keyword).size()) + *tail;
        // An already correct line counts as unchanged, which lets the caller skip writing the
        // file.
        if (stamped == line)
            return false;
        line = stamped;
        return true;
    }
    return false;
}

void CQlwDeveloper::RunVersionStep(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host) {
    if (!FxIsLogMarkerPresent())
        return;
    // The result stays in the member, and both publishing tools name their folders from it, so
    // this step has to run before them. Only the library's presence is tested; the numbers come
    // from kEngineVersion, not from the file.
    version = {-1, -1, -1, -1};
    if (!paths.engineLibrary.empty() && FxFileExists(paths.engineLibrary))
        version = kEngineVersion;

    const std::string& script = paths.firmwareScript;
    // The script gates the whole step: with no script path, a read-only script or another
    // extension than ".rc", the firmware source is not stamped either.
    if (script.empty())
        return;
    if (CQlwFileUtil::FxIsReadOnlyFile(script, false)) {
        host.Message(script + " is read-only");
        return;
    }
    if (fs::path(script).extension() != ".rc")
        return;
    std::string text;
    // The chain reads, stamps and writes, and each part runs only if the one before succeeded. The
    // message therefore appears just for a failed write; a script that cannot be read or needs no
    // change falls through to the source.
    if (CQlwFileUtil::FxReadFileText(script, text, false, ' ') &&
        stampLines(text, [this](std::string& line) { return StampVersionLine(line, version); }) &&
        !CQlwFileUtil::FxWriteWholeFile(script, text)) {
        host.Message("Cannot copy to " + script);
        return;
    }

    const std::string& source = paths.firmwareSource;
    std::string code;
    if (source.empty() || !CQlwFileUtil::FxReadFileText(source, code, false, ' '))
        return;
    const std::string marker = "int g_nEFVElement[4]={";
    const bool changed = stampLines(code, [&](std::string& line) {
        if (line.find(marker) == std::string::npos)
            return false;
        // The whole line is rebuilt, so indentation or a trailing comment on it is lost. For
        // version 1, 0, 0, 0 it becomes "int g_nEFVElement[4]={1,0,0,0};".
        const std::string stamped = marker + VersionText(",") + "};";
        const bool differs = stamped != line;
        line = stamped;
        return differs;
    });
    // An up-to-date source is not written, so its modification time stays as it was.
    if (!changed)
        return;
    std::error_code ec;
    fs::create_directories(fs::path(source).parent_path(), ec);
    if (!CQlwFileUtil::FxWriteWholeFile(source, code))
        host.Message("Cannot copy to " + source);
}

void CQlwDeveloper::APPublish(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host) {
    if (!FxIsLogMarkerPresent() || paths.releaseRoot.empty())
        return;
    const std::string versionText = VersionText("_");
    const fs::path root = paths.releaseRoot;
    const fs::path release = root / (paths.productName + " 인스톨 " + versionText);
    if (!freshReleaseFolder(release, host))
        return;
    std::error_code ec;
    const fs::path flashDisk = root / "common" / "Flash Disk 폴더";
    const fs::path windows = root / "common" / "Windows 폴더";
    // The two common folders are shared by all releases: they are never cleared, and their files
    // are overwritten by each run. Errors from making folders are not looked at here; a missing
    // folder shows up as a failed copy below.
    fs::create_directories(flashDisk, ec);
    fs::create_directories(windows, ec);
    fs::create_directories(release, ec);

    const fs::path build = paths.buildFolder;
    // The order fixes which error is reported first, and the hook below depends on the positions.
    // The firmware program goes to three places, the last under a versioned name such as
    // "Lumiscreen1_0_0_0.dat".
    const std::vector<ReleaseCopy> copies{
        {build / "__sample__.bmp", windows / "__sample__.bmp", "Error 01"},
        {build / "__sample__.wav", windows / "__sample__.wav", "Error 02"},
        {build / paths.launcherProgram, windows / paths.launcherProgram, "Error 03"},
        {build / paths.firmwareProgram, flashDisk / paths.firmwareProgram, "Error 04"},
        {build / "demo_sample1.bmp", flashDisk / "demo_sample1.bmp", "Error 05"},
        {build / "demo_sample2.bmp", flashDisk / "demo_sample2.bmp", "Error 06"},
        {build / paths.firmwareProgram, windows / paths.firmwareProgram, "Error 07"},
        {build / paths.firmwareProgram, release / (paths.productName + versionText + ".dat"), "Error 08"},
    };
    // The samples come from a read-only store; their copies must stay writable.
    const bool copied = copyAll(copies, host, [&](std::size_t i) {
        // Index 1 is the second entry, the sound file, so both "__sample__" files exist by then.
        // Reordering the list or inserting before it means adjusting this index.
        if (i == 1) {
            makeWritable(windows / "__sample__.bmp");
            makeWritable(windows / "__sample__.wav");
        }
    });
    if (!copied)
        return;
    if (host.AskYesNo("성공적으로 마쳤습니다. 폴더를 열까요?", "v" + VersionText(".")))
        host.OpenFolder(release.string());
}

void CQlwDeveloper::PublishSimulator(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host) {
    if (!FxIsLogMarkerPresent() || paths.releaseRoot.empty())
        return;
    // Uses the version left by RunVersionStep, giving a name such as "Simulator 1_0_0_0".
    const std::string name = "Simulator " + VersionText("_");
    const fs::path release = fs::path(paths.releaseRoot) / name;
    if (!freshReleaseFolder(release, host))
        return;
    std::error_code ec;
    fs::create_directories(release, ec);
    const fs::path build = paths.buildFolder;
    // A failed copy has already been reported by copyAll, so a message is added here only for
    // success.
    if (copyAll({{build / "libZorvSim.so", release / "libZorvSim.so", "Error 01"},
                 {build / "libZorvWin.so", release / "libZorvWin.so", "Error 02"}},
                host))
        host.Message("Simulator staged in " + release.string());
}

} // namespace kq
