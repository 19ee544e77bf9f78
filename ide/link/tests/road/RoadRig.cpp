// The recording hosts and the rig of the road tests.
#include "RoadRig.h"

#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "ide/ladder/LadderNotation.h"
#include "ide/settings/IdeSettings.h"
#include "platform/Folders.h"

#include <algorithm>

namespace kq::link::roadtest {

// Supplies the test side of the road: hosts that record calls and hand back prepared answers, and
// a rig that joins them to a simulated module. A test makes a RoadRig, loads a project where it
// needs one, sets the answers and then calls the road; the recorded lists and shown() tell what
// happened. Some answers also change shared state through pointers: stopping the monitor or
// closing the terminal clears a flag in LinkState, and a cancelled save sets one in ProjectState.
MsgResult RoadRecorder::messageBox(const std::string& text, const std::string& title, MsgIcon,
                                   MsgButtons buttons) {
    boxes.push_back({text, title});
    calls.push_back("box");
    // The answer is fixed here, Yes to a yes/no question and Ok otherwise, unlike askYesNoCancel,
    // where the test chooses it.
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

// Text for panels other than 2 and 5 is dropped, so a test cannot check it.
void RoadRecorder::setStatusPanel(int panel, const std::string& text) {
    if (panel == 2)
        panel2.push_back(text);
    else if (panel == 5)
        panel5.push_back(text);
}

void RoadRecorder::stopMonitoring() {
    calls.push_back("stopMonitoring");
    if (link)
        link->monitoring = false;
}

void RoadRecorder::closeDebugTerminal() {
    calls.push_back("closeDebugTerminal");
    // The callback runs while the flag still says that the terminal holds the port; the flag falls
    // afterwards, with or without a callback.
    if (onCloseDebugTerminal)
        onCloseDebugTerminal();
    if (link)
        link->debugTerminalHoldsPort = false;
}

void RoadRecorder::mnuSave_Click() {
    calls.push_back("save");
    // Nothing is written to disk here. The flag is only ever raised, so a save without a cancel
    // leaves an earlier true in place.
    if (saveCancels && project)
        project->SaveCancelled = true;
}

std::optional<std::string> RoadRecorder::saveObjectDialog(const std::string& fileName,
                                                          const std::string& filter) {
    dialogNames.push_back(fileName);
    dialogFilters.push_back(filter);
    return saveDialogAnswer;
}

std::optional<std::string> RoadRecorder::openObjectDialog(const std::string& filter) {
    dialogFilters.push_back(filter);
    return openDialogAnswer;
}

MsgResult RoadRecorder::askYesNoCancel(const std::string& text, const std::string& title) {
    // Questions land among the boxes as well, so a count of boxes includes them; calls tells the
    // two apart as "ask" and "box".
    boxes.push_back({text, title});
    calls.push_back("ask");
    return overwriteAnswer;
}

int RoadRecorder::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::string EditorRecorder::preprocess(const std::string& outputPath, const std::string& sysLibPath) {
    // The input is the text member, not the file on disk, so project() has to give both the same
    // BASIC text.
    return edt::PreprocessMessage(edt::Preprocess(text, outputPath, sysLibPath), false);
}

namespace {

LinkTimings quickTimings() {
    LinkTimings t;
    t.longWaitMs = 400;
    t.shortWaitMs = 150;
    t.sliceMs = 20;
    t.checksumPauseMs = 1;
    return t;
}

} // namespace

// Members are built in the order the header declares them, whatever the order of this list. There
// buildFolder stands before st and ladder, settings before linkCtx, and ctx and road come last
// because they are made from the rest. Moving a member in the header can hand a constructor
// something not yet built.
RoadRig::RoadRig(testing::SimConfig simConfig, RigSettings rigSettings)
    : sim(std::move(simConfig)), buildFolder(platform::buildDir()), st(&editor, buildFolder),
      ladder(grid, view, usage, st.target, aliases, board, ladderProduct, buildFolder),
      ladderFile(grid, view, ladder, st.target, options, board, ladderProduct),
      linkCtx{port,           host,           clock,
              pump,           link,           st.target,
              ProductTexts{}, quickTimings(), firmwareFolder.path(),
              true,           &port,          settings.file()},
      ctx{st,
          ladder,
          ladderFile,
          board,
          linkCtx,
          host,
          projectState,
          settings,
          buildFolder,
          testing::binDir(),
          std::chrono::milliseconds(60000),
          platform::resourceDir()},
      road(ctx) {
    // Without these two pointers the recorder would note the calls but change no state.
    host.project = &projectState;
    host.link = &link;
    link.firstUse = false; // its reopen pause is the link's own business
    // The port is found the way the IDE finds it: PortNum, mapped to a device in [Ports].
    settings.WriteSetting("Setup", "PortNum", "0");
    settings.WriteSetting("Ports", "COM1", sim.portPath());
    settings.WriteSetting("Setup", "Autorun", rigSettings.autorun ? "1" : "0");
    settings.WriteSetting("Setup", "AutoSave", rigSettings.autosave ? "1" : "0");
    // Only the path is set; the file itself appears when project() stores a ladder.
    projectState.ProjectPath = projectFile(".kql");
}

// The ladder is drawn, stored and read back, so the test works on a grid that has been through the
// file format. A test for another model must set ModelName before this call, because the device
// code is derived from it here; an unknown model gives code 0.
void RoadRig::project(const std::string& basic, const std::string& ladderNotation) {
    projectDir.write("prog.KQb", basic);
    editor.text = basic;
    // The ladder file carries the model as its device code.
    st.target.DeviceCode =
        static_cast<std::int16_t>(ladder::deviceCodeForModel(st.target.ModelName).value_or(0));
    ladder::LadderGrid drawn;
    ladder::parseLadderNotation(drawn, ladderNotation);
    std::swap(grid, drawn);
    // A ladder without its END cell cannot be stored; it stays on the board as drawn.
    if (ladder.FindLadderEnd() != 0)
        return;
    if (!ladderFile.WriteLadderFile(projectFile(".kql")))
        throw std::runtime_error("the ladder file was not written");
    // The board is emptied before the read, so whatever stands on it afterwards came from the file
    // and not from the drawing.
    ladder::LadderGrid empty;
    std::swap(grid, empty);
    if (!ladderFile.ReadLadderFile(projectFile(".kql")))
        throw std::runtime_error("the ladder file was not read");
}

bool RoadRig::toolsBuilt() const {
    return std::filesystem::exists(testing::binDir() / "kqsingle") &&
           std::filesystem::exists(testing::binDir() / "kqdouble");
}

std::string RoadRig::shown() const {
    std::string out;
    for (const auto* list : {&host.boxes, &editor.boxes, &board.boxes})
        for (const Box& b : *list)
            out += "[" + b.title + "] " + b.text + "\n";
    // What a real tool said, when the road ended on it.
    for (const char* log : {"kqsingle.log", "kqdouble.log"}) {
        std::error_code ec;
        // Logs are added only behind a message, so an empty result still means that no host showed
        // a box. The lookup with an error code does not throw.
        if (!out.empty() && std::filesystem::exists(buildFolder / log, ec))
            out += std::string(log) + ":\n" + testing::readFile(buildFolder / log);
    }
    return out;
}

// Returns an empty image for a wrong signature or a file cut short, and also for a stored size of
// 0.
std::vector<unsigned char> objectFileImage(const std::string& fileBytes) {
    if (fileBytes.size() < 15 || fileBytes.compare(0, 3, "QM3") != 0)
        return {};
    // The lowest byte comes first: 700 is stored as 188, 2, 0 and read as 188 + 2 * 256. The casts
    // keep bytes from 128 up from turning negative where char is signed.
    const std::size_t size = static_cast<unsigned char>(fileBytes[6]) |
                             static_cast<std::size_t>(static_cast<unsigned char>(fileBytes[7])) << 8 |
                             static_cast<std::size_t>(static_cast<unsigned char>(fileBytes[8])) << 16;
    if (fileBytes.size() < 15 + size)
        return {};
    return std::vector<unsigned char>(fileBytes.begin() + 15,
                                      fileBytes.begin() + 15 + static_cast<long>(size));
}

} // namespace kq::link::roadtest
