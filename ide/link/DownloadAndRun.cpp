// The build road of the main window: compile, build the ladder's native code, store the object file,
// download it and show the result; Check Syntax, Save Object and Download from Object file beside it.
#include "ide/link/DownloadAndRun.h"

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/ObjectFile.h"
#include "ide/link/DeviceCommands.h"
#include "ide/link/LinkMessages.h"
#include "ide/scancode/MkCore.h"
#include "ide/scancode/MkOrg.h"
#include "ide/link/FileLoaders.h"
#include "ide/texts/FileQuestions.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <span>
#include <system_error>

namespace kq::link {

namespace {

// A build is a chain: the BASIC compile fills the shared image, and for a ladder program generated
// sources go through an assembler and a linker whose HEX output is loaded into that image. The
// steps exchange files in the program folder, so old outputs are removed first and a failed
// compile or ladder step ends the build. Run then stores the object file and downloads, while
// Check Syntax stops once the HEX file exists. The object file commands work on the same image, so
// its size and ladderCodeMissing must stay true to its content.
constexpr const char* kAssemblerLine = "kqsingle klcore1 -L -v3 ";
// The text ends in an equals sign because the five digits of ladderPlacement are appended directly
// to it.
constexpr const char* kLinkerLine = "kqdouble klcore1.R90 -Fintel-standard -o QXOUT.HEX -Z(CODE)MAINPROG=";
// Must stay the same name as the input in the linker line.
constexpr const char* kAssemblerObject = "klcore1.R90"; // as the assembler names it
constexpr int kListingKeptCellUnit = 42;
constexpr int kRepeatPauseMs = 510;

constexpr const char* kNowCompile = "Now Compile...";
constexpr const char* kNowDownloading = "Now Downloading...";

// A build file in the folder whatever the letter case it was written in; the canonical path when none.
std::filesystem::path findBuildFile(const std::filesystem::path& folder, const std::string& name) {
    // The error_code overloads keep a missing or unreadable folder from throwing; the search then
    // simply finds nothing.
    std::error_code ec;
    const std::filesystem::path canonical = folder / name;
    if (std::filesystem::exists(canonical, ec))
        return canonical;
    const std::string wanted = platform::upperAnsi(name);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (platform::upperAnsi(entry.path().filename().string()) == wanted)
            return entry.path();
    return canonical;
}

// findBuildFile returns a path even when it found no file, so existence has to be tested again on
// its result.
bool buildFileExists(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(findBuildFile(folder, name), ec);
}

// Every spelling of a tool's output goes, so that a tool that fails can never leave the previous
// build's file behind for the next step to take as its own.
void removeBuildOutput(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    // Each pass looks the name up afresh, because a case-sensitive folder can hold klcore1.R90 and
    // KLCORE1.r90 side by side. A file that cannot be removed ends the loop, which would otherwise
    // find it forever.
    while (std::filesystem::exists(findBuildFile(folder, name), ec))
        if (!std::filesystem::remove(findBuildFile(folder, name), ec))
            return;
}

std::string leadingBlank(std::int64_t n) {
    return " " + std::to_string(n);
}

std::string toolName(const std::string& commandLine) {
    const auto words = splitCommandLine(commandLine);
    return words.empty() ? commandLine : words[0];
}

} // namespace

std::string ladderPlacement(std::int32_t imageSize) {
    char digits[16];
    // The added 0x10C000 puts a leading 1 in front, so cutting to the last five digits keeps the
    // zeros. Size 0x1234 gives 10D234 and returns 0D234; size 0 returns 0C000.
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(imageSize) + 0x10C000u);
    const std::string all = digits;
    return all.substr(all.size() - 5);
}

std::string memoryUsageText(std::int32_t programSize, std::int32_t programLimit, std::int32_t dataUsed,
                            std::int32_t dataSize) {
    return "Program : " + leadingBlank(programSize) + " / " + leadingBlank(programLimit) +
           " Bytes,  Data : " + leadingBlank(dataUsed) + " / " + leadingBlank(dataSize) + " Bytes";
}

std::string objectFileName(const std::string& chosen) {
    // The comparison ignores case and a name under three characters counts as having no ending:
    // demo.Obj stays as it is, demo and ab become demo.OBJ and ab.OBJ.
    const std::string tail = chosen.size() >= 3 ? platform::lowerAnsi(chosen.substr(chosen.size() - 3)) : "";
    return tail == "obj" ? chosen : chosen + ".OBJ";
}

void DownloadAndRun::message(const std::string& english, const std::string& korean,
                             const std::string& title) {
    c_.host.messageBox(c_.link.profile.korean ? korean : english, title, MsgIcon::Information,
                       MsgButtons::Ok);
}

// Tests busy alone. The debug terminal and the monitor are no reason to refuse here, since Run
// closes both itself.
bool DownloadAndRun::refuseWhileBusy() {
    // A link command waiting on the port lets the message loop run; a build now would rewrite the
    // image that command is sending.
    if (!c_.link.link.busy)
        return false;
    const LinkMessage m = messages::portRefusal(c_.link.profile, false);
    c_.host.messageBox(m.text, m.title, MsgIcon::Information, MsgButtons::Ok);
    return true;
}

platform::ProcessResult DownloadAndRun::ExecCmd(const std::string& commandLine,
                                                const std::vector<std::string>& extraArgs) {
    // The qualifier reaches the free function; the plain name would find this member instead.
    return link::ExecCmd(commandLine, ToolPlace{c_.toolsFolder, c_.programFolder, c_.toolTimeout}, extraArgs);
}

// True means that the tool started and ended in time, not that it succeeded: the exit status is
// left for the caller to judge. Both failures show their own message.
bool DownloadAndRun::runTool(const std::string& commandLine, const std::vector<std::string>& extraArgs,
                             platform::ProcessResult& result) {
    result = ExecCmd(commandLine, extraArgs);
    const std::string name = toolName(commandLine);
    const std::string title = c_.link.profile.title + " Error !";
    if (!result.started) {
        message("Cannot run " + name + " : " + result.error,
                name + " 을(를) 실행할 수 없습니다 : " + result.error, title);
        return false;
    }
    if (result.timedOut) {
        // Whole seconds only: a count of 90000 is shown as 90, and a remainder is dropped.
        const std::string seconds = std::to_string(c_.toolTimeout.count() / 1000);
        message(name + " did not finish within " + seconds + " seconds and was stopped.",
                name + " 이(가) " + seconds + "초 안에 끝나지 않아 중지했습니다.", title);
        return false;
    }
    return true;
}

bool DownloadAndRun::compile(Mode mode) {
    CompilerState& st = c_.compiler;
    c_.host.setStatusPanel(2, kNowCompile);
    st.projectPath = c_.project.buildPath();
    const std::int16_t result = Compile::CompileProgram(st);
    // Closed before the result is looked at, so a failed compile does not leave the source open.
    st.sourceFile.close();
    // For Run the text stays until the download replaces it.
    if (mode == Mode::CheckSyntax)
        c_.host.setStatusPanel(2, "");
    if (result != 0)
        return false;
    std::error_code ec;
    std::filesystem::remove(c_.project.buildBase() + ".$$$", ec);
    return true;
}

bool DownloadAndRun::buildLadder(Mode mode) {
    const std::filesystem::path& folder = c_.programFolder;
    TargetState& target = c_.compiler.target;
    const std::string errorTitle = c_.link.profile.title + " Error !";
    c_.ladder.setProgramFolder(folder);

    // Done before the ladder compile, so even a build that stops early leaves no old output that
    // looks current.
    for (const char* output : {kAssemblerObject, ladder::kListingFile, ladder::kLadderHexFile})
        removeBuildOutput(folder, output);

    c_.ladder.CompileLadder();
    if (c_.ladder.LadderCompileFailed != 0)
        return false;

    // The macro library, the device model file and the core source must all be written before the
    // assembler starts.
    MkOrg::WriteMacroLibrary(folder);
    c_.ladderFile.WriteDeviceModelFile(folder);
    // The engine's code depends on the model: without a device code there is nothing to build for
    // (the define file's writer has said so).
    if (!ladder::deviceCodeForModel(target.ModelName))
        return false;
    MkCore::WriteLadderCore(folder);

    // When the assembler fails, the linker is skipped and its result keeps its initial values. The
    // failure message below therefore asks for the assembler's status first.
    platform::ProcessResult assembled, linked;
    if (!runTool(kAssemblerLine, {"-I", c_.includeFolder.string()}, assembled))
        return false;
    // Without the assembler's object the linker has nothing to place; the listing says why.
    if (assembled.exitStatus == 0 &&
        !runTool(std::string(kLinkerLine) + ladderPlacement(c_.compiler.image.size), {}, linked))
        return false;

    // Both generated sources are emptied once the tools have ended, also when a tool reported an
    // error.
    ladder::LadderCompile::BlankBuildFile(folder / MkOrg::kMacroLibraryName);
    ladder::LadderCompile::BlankBuildFile(folder / MkCore::kCoreSourceName);
    if (mode == Mode::Run) {
        if (c_.settings.readSetup().autosave)
            c_.host.mnuSave_Click();
        c_.link.pump.pump();
    }

    const bool listingMade = buildFileExists(folder, ladder::kListingFile);
    // The listing check reports a missing listing itself; an error line it maps back to its cell.
    if (c_.ladder.CheckAssemblerListing() == 1 || !listingMade)
        return false;
    // Tested after the listing, so that an error in the ladder is shown at its cell rather than as
    // a bare exit status.
    if (assembled.exitStatus != 0 || linked.exitStatus != 0) {
        const bool assemblerFailed = assembled.exitStatus != 0;
        const std::string name = assemblerFailed ? "kqsingle" : "kqdouble";
        const std::string status = std::to_string(assemblerFailed ? assembled.exitStatus : linked.exitStatus);
        const std::string log = (folder / (name + ".log")).string();
        message(name + " failed (exit status " + status + "). Its messages are in " + log,
                name + " 실행에 실패했습니다 (종료 코드 " + status + "). 메시지는 " + log + " 에 있습니다.",
                errorTitle);
        return false;
    }

    // Run always blanks the listing. Check Syntax keeps it when the cell unit is 42 or more.
    if (mode == Mode::Run || c_.compiler.host().ladderCellUnit() < kListingKeptCellUnit)
        ladder::LadderCompile::BlankBuildFile(findBuildFile(folder, ladder::kListingFile));
    ladder::LadderCompile::BlankBuildFile(findBuildFile(folder, kAssemblerObject));

    if (mode == Mode::CheckSyntax) {
        // Check Syntax needs only the existence of the HEX file and does not load it into the
        // image.
        if (buildFileExists(folder, ladder::kLadderHexFile))
            return true;
        const std::string hex = (folder / ladder::kLadderHexFile).string();
        message("The linker made no HEX file : " + hex, "링커가 HEX 파일을 만들지 못했습니다 : " + hex,
                errorTitle);
        return false;
    }
    ObjectImage& image = c_.compiler.image;
    if (c_.ladder.LoadLadderHex(std::span<std::uint8_t>(image.bytes), image.size) < 0)
        return false;
    // Cleared only after a successful load, because Save Object takes this flag as the sign that
    // the image is complete.
    image.ladderCodeMissing = false;
    return true;
}

void DownloadAndRun::selectPort() {
    // Read again before each download, so a changed port or autorun setting takes effect without a
    // restart.
    const SetupSettings setup = c_.settings.readSetup();
    c_.link.link.PortNum = setup.portNum;
    c_.link.autoRun = setup.autorun;
}

void DownloadAndRun::download() {
    selectPort();
    PortClaim claim(c_.link, PortClaim::Monitor::Stop);
    if (!claim) {
        // Takes away the compile text that Run left in the panel.
        c_.host.setStatusPanel(2, "");
        return;
    }
    CompilerState& st = c_.compiler;
    TargetState& target = st.target;
    Rs232 rs(c_.link);

    // Run stays disabled during the transfer; both ways out below enable it again.
    c_.host.setRunEnabled(false);
    c_.host.setStatusPanel(2, kNowDownloading);
    int result = rs.DownloadProgram(st.image.bytes, st.image.size);
    // Shown whatever the download returned. The data figure adds two temporary areas and 100 bytes
    // to RamNext: 500 with an area of 50 gives 700.
    c_.host.setStatusPanel(5, memoryUsageText(st.image.size, target.ProgramMemoryLimit,
                                              target.RamNext + 2 * target.TempAreaSize + 100,
                                              target.DataMemorySize));
    // Result 2 means the firmware was replaced instead of the program being loaded, so the same
    // image is sent once more after a pause. A second 2 is turned into 0, the failure value, so
    // there is never a third try.
    if (result == 2) {
        rs.SleepMs(kRepeatPauseMs);
        c_.host.setStatusPanel(2, kNowDownloading);
        result = rs.DownloadProgram(st.image.bytes, st.image.size);
        // The firmware was replaced once more: the program itself is still not in the module.
        if (result == 2)
            result = 0;
    }
    // Given back before the debug terminal is shown, since the terminal holds the port itself.
    claim.release();

    if (result == 0) {
        c_.host.setRunEnabled(true);
        c_.host.refreshEditor();
        c_.host.setStatusPanel(2, "");
        return;
    }
    c_.host.setStatusPanel(2, "F/W Id : " + target.FirmwareId);
    c_.host.setRunEnabled(true);
    c_.host.refreshEditor();
    if (target.UsesDebug)
        c_.host.showDebugTerminal();
    c_.ladderHost.redrawLadder();
    c_.ladderHost.drawCursor();
}

void DownloadAndRun::mnuRun_Click() {
    if (refuseWhileBusy())
        return;
    c_.compiler.target.NotYetDownloaded = false;
    // The claim in download() refuses while the terminal holds the port, so without this a whole
    // build would run only to be turned away at its end.
    if (c_.link.link.debugTerminalHoldsPort)
        c_.host.closeDebugTerminal();
    if (c_.link.link.monitoring)
        c_.host.stopMonitoring();

    // Nonzero means no END was found; this stops Run before anything is saved or compiled.
    if (c_.ladder.FindLadderEnd() != 0) {
        message("END Command Not Found at Ladder Section", "Ladder에서 END를 찾을 수 없습니다.",
                c_.link.profile.shortName + " Ladder Error !");
        return;
    }
    if (c_.settings.readSetup().autosave) {
        // Reset first, so that a cancel left from an earlier save does not stop this run.
        c_.project.SaveCancelled = false;
        c_.host.mnuSave_Click();
        if (c_.project.SaveCancelled)
            return;
    }
    if (!compile(Mode::Run))
        return;
    ladder::LadderCompile::BlankBuildFile(inProgramFolder(ladder::kKlout2));
    if (c_.compiler.target.UsesLadder && !buildLadder(Mode::Run))
        return;

    // A failed write has shown its message; the module can still be loaded.
    QXPworks::WriteObjectFile(c_.compiler, c_.project.buildBase() + ".obj");
    download();
}

void DownloadAndRun::mnuCheckSyntax_Click() {
    if (refuseWhileBusy())
        return;
    if (!compile(Mode::CheckSyntax))
        return;
    if (c_.compiler.target.UsesLadder && !buildLadder(Mode::CheckSyntax))
        return;
    // Reached only when the compile and any ladder build have passed. Nothing is stored as an
    // object file or sent to the module.
    c_.host.setStatusPanel(2, "Syntax is OK");
}

void DownloadAndRun::mnuSaveObject_Click() {
    const ProductTexts& p = c_.link.profile;
    // An image without its ladder code would run the BASIC alone: no object to store either.
    if (c_.compiler.image.size == 0 || c_.compiler.image.ladderCodeMissing) {
        message("NO Compiled code. RUN first !",
                "컴파일된 정보가 없습니다. RUN부터 실행하신뒤 다시 시도하십시요.", p.title + " Error !");
        return;
    }
    const auto chosen = c_.host.saveObjectDialog(
        c_.project.base() + ".obj", p.shortName + " 오브젝트파일(*.obj)|*.obj|모든 파일(*.*)|*.*");
    if (!chosen || chosen->empty())
        return;
    const std::string name = objectFileName(*chosen);
    std::error_code ec;
    // The question is about the completed name, so choosing demo asks about demo.OBJ. No and
    // Cancel both drop the save.
    if (std::filesystem::exists(name, ec) &&
        c_.host.askYesNoCancel(texts::overwriteQuestion(name), p.title) != MsgResult::Yes) {
        c_.host.focusEditor();
        return;
    }
    QXPworks::WriteObjectFile(c_.compiler, name);
}

void DownloadAndRun::mnuDownloadfromobjectfile_Click() {
    if (refuseWhileBusy())
        return;
    const ProductTexts& p = c_.link.profile;
    const auto chosen =
        c_.host.openObjectDialog(p.shortName + " 오브젝트 파일(*.obj)|*.obj|모든 파일(*.*)|*.*");
    if (!chosen || chosen->empty())
        return;
    ObjectImage& image = c_.compiler.image;
    // Read into a copy, so a file that fails to load leaves the target's model name unchanged.
    std::string model = c_.compiler.target.ModelName;
    if (const auto error = FileManage::readObjectFile(*chosen, image.bytes, image.size, model,
                                                             LoaderTexts{p.title, p.korean})) {
        c_.host.messageBox(error->text, error->title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // The model check of the download compares with the file's model.
    c_.compiler.target.ModelName = model;
    // From here the shared image is the file's, and Save Object accepts it even if the port is
    // refused below.
    image.ladderCodeMissing = false;

    selectPort();
    PortClaim claim(c_.link, PortClaim::Monitor::Share);
    if (!claim)
        return;
    c_.host.setStatusPanel(2, kNowDownloading);
    Rs232(c_.link).DownloadProgram(image.bytes, image.size);
    // Gives the size of the image, not the outcome of the transfer.
    c_.host.setStatusPanel(2, "Size : " + leadingBlank(image.size) + " Bytes (DEC)");
}

} // namespace kq::link
