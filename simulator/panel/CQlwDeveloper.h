// CQlwDeveloper: the engine's developer facilities behind one developer switch: the debug log,
// named values for the trace window, the version step that stamps the engine's version into the
// panel firmware's sources, and the release-folder tool. With the switch off none of them writes a
// file or shows anything.
#pragma once

#include "framework/FxDeveloper.h"
#include "framework/FxStrings.h"
#include "framework/FxTraceClient.h"
#include "framework/SharedVariable.h"
#include "platform/Clock.h"

#include <array>
#include <string>

namespace kq {

// The engine's own version, as its build gives it.
inline constexpr std::array<int, 4> kEngineVersion{1, 0, 0, 0};

// Where a developer's files lie, in the disk's form (the release folder's name holds Korean words
// whatever the code page). They come from the developer settings file beside the developer marker;
// an empty path leaves out what needs it.
struct CQlwDeveloperPaths {
    std::string engineLibrary;  // the built engine library, whose version is read
    std::string firmwareScript; // the panel firmware's resource script (".rc")
    std::string firmwareSource; // the firmware source that holds the version array
    std::string releaseRoot;    // where release folders are made
    std::string buildFolder;    // where the samples and the built programs lie
    std::string productName = "Lumiscreen";
    std::string launcherProgram = "LumiLauncher.exe";
    std::string firmwareProgram = "LumiPanel.exe";
    bool showControlBox = false; // show the Control Box with the engine window

    // "panel-developer.ini" beside the developer marker, section [paths]; missing keys stay empty.
    static CQlwDeveloperPaths Load(const std::string& iniPath);
    static std::string DefaultIniPath();
};

// What the developer tools ask of a person. Texts and titles are UTF-8, so that the tools' Korean
// questions read as Korean whatever the code page; the paths in them, and the folder to open, are
// the developer's paths in the disk's form, which is UTF-8 too.
class CQlwDeveloperHost {
public:
    virtual ~CQlwDeveloperHost() = default;
    virtual void Message(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text, const std::string& title) = 0;
    virtual void OpenFolder(const std::string& path) = 0;
};

class CQlwDeveloper {
public:
    // Null: the framework's developer switch and shared variables.
    explicit CQlwDeveloper(DebugMarker* developerSwitch = nullptr, CFxSharedVars* vars = nullptr,
                           platform::Clock* clock = nullptr);

    bool FxIsLogMarkerPresent();
    // The text of "lgwpath_<process id>", or "" when it does not exist.
    std::string FxGetDebugLogPath();
    // "[hh:mm:ss] text\r\n" followed by one more "\r\n"; 1 without doing anything when the switch is
    // off or no log path is set, else whether the entry was written.
    int FxAppendDebugLog(const std::string& text);
    static std::string FxDebugLogLine(int hour, int minute, int second, const std::string& text);
    void FxTraceNamedValue(const std::string& name, const std::string& value);
    void FxTraceSend(const std::string& text);
    // Creates the folders and writes the file; a failure goes to the debug log ("J92": no folder,
    // "J22": no file) and gives false.
    bool FxWriteTextFile(const std::string& path, const std::string& text);
    FxTraceClient& traceClient() { return trace_; }

    // Each time an engine window is made, with the switch on.
    void RunVersionStep(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host);
    // A line of a resource script with its version rewritten, when it is a version line; true when
    // it changed.
    static bool StampVersionLine(std::string& line, const std::array<int, 4>& version);
    // The release folder of the version, filled from the build folder.
    void APPublish(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host);
    // The simulator's own release folder for an installer: its two libraries from the build folder.
    void PublishSimulator(const CQlwDeveloperPaths& paths, CQlwDeveloperHost& host);

    // The first `count` version numbers joined by the separator.
    std::string VersionText(const char* separator, std::size_t count = 4) const;

    std::array<int, 4> version{0, 0, 0, 0};

private:
    DebugMarker* switch_;
    CFxSharedVars* vars_;
    platform::Clock* clock_;
    FxTraceClient trace_;
};

} // namespace kq
