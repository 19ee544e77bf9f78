// The main window's build road: Download and Run, Check Syntax, Save Object and Download from
// Object file, from the project's source text and ladder to the module.
#pragma once

#include "ide/compiler/CompilerState.h"
#include "ide/ladder/LadderCompile.h"
#include "ide/ladder/LadderFile.h"
#include "ide/link/ExecCmd.h"
#include "ide/link/ProjectState.h"
#include "ide/link/RoadHost.h"
#include "ide/link/Rs232.h"
#include "ide/settings/IdeSettings.h"
#include "platform/Folders.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kq::link {

// Everything the road works on, owned by the main window. `link.target` must be `compiler.target`
// (the ladder side works on it too) and `link.host` must be `host`: the download checks the model
// the compile chose and the road reads the firmware id the download left there.
struct RoadContext {
    CompilerState& compiler; // tables, target, image, and the editor control behind its host
    ladder::LadderCompile& ladder;
    ladder::LadderFile& ladderFile;
    ladder::LadderHost& ladderHost; // the board's redraw and cursor
    LinkContext& link;
    RoadHost& host;
    ProjectState& project;
    const IdeSettings& settings;
    // The per-user build folder: the ladder's build files, the tools' outputs, their working folder.
    std::filesystem::path programFolder = platform::buildDir();
    // Where kqsingle and kqdouble are, and how long they may run.
    std::filesystem::path toolsFolder = platform::executableDir();
    std::chrono::milliseconds toolTimeout{120000};
    // The scan engine's per-model include files.
    std::filesystem::path includeFolder = platform::resourceDir();
};

// The linker's placement of the ladder code: the flash address 0xC000 + size in five upper-case
// hexadecimal digits.
std::string ladderPlacement(std::int32_t imageSize);
// The status bar's memory usage text.
std::string memoryUsageText(std::int32_t programSize, std::int32_t programLimit, std::int32_t dataUsed,
                            std::int32_t dataSize);
// The name Save Object writes: ".OBJ" appended unless the name ends in "obj" in any case.
std::string objectFileName(const std::string& chosen);

class DownloadAndRun {
public:
    explicit DownloadAndRun(RoadContext& ctx) : c_(ctx) {}

    void mnuRun_Click();
    void mnuCheckSyntax_Click();
    void mnuSaveObject_Click();
    void mnuDownloadfromobjectfile_Click();

    // Runs one tool's command line in the program folder.
    platform::ProcessResult ExecCmd(const std::string& commandLine,
                                    const std::vector<std::string>& extraArgs = {});

private:
    enum class Mode { Run, CheckSyntax };
    bool refuseWhileBusy();
    bool compile(Mode mode);
    bool buildLadder(Mode mode);
    bool runTool(const std::string& commandLine, const std::vector<std::string>& extraArgs,
                 platform::ProcessResult& result);
    void download();
    void selectPort();
    void message(const std::string& english, const std::string& korean, const std::string& title);
    std::filesystem::path inProgramFolder(const std::string& name) const { return c_.programFolder / name; }

    RoadContext& c_;
};

} // namespace kq::link
