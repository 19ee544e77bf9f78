// What the road tests share: hosts that record what the road shows and answer its questions, and a
// rig of the whole road (editor, compilers, tools, settings, link) wired to a simulated module.
#pragma once

#include "ide/compiler/CompilerHost.h"
#include "ide/compiler/CompilerState.h"
#include "ide/ladder/CompilerAliasAdapter.h"
#include "ide/ladder/LadderCompile.h"
#include "ide/ladder/LadderFile.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/link/DownloadAndRun.h"
#include "platform/SerialPort.h"
#include "testing/TempDir.h"
#include "testing/simmodule/SimModule.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kq::link::roadtest {

struct Box {
    std::string text;
    std::string title;
};

// The main window as the road sees it.
class RoadRecorder : public RoadHost {
public:
    MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override;
    void setStatusPanel(int panel, const std::string& text) override;
    void progress(int, int) override {}
    void stopMonitoring() override;
    void closeDebugTerminal() override;
    void downloadAndRun() override { calls.push_back("downloadAndRun"); }
    void setRunEnabled(bool on) override { runEnabled.push_back(on); }
    void mnuSave_Click() override;
    std::optional<std::string> saveObjectDialog(const std::string& fileName,
                                                const std::string& filter) override;
    std::optional<std::string> openObjectDialog(const std::string& filter) override;
    MsgResult askYesNoCancel(const std::string& text, const std::string& title) override;
    void focusEditor() override { calls.push_back("focusEditor"); }
    void refreshEditor() override { calls.push_back("refreshEditor"); }
    void showDebugTerminal() override {
        calls.push_back("showDebugTerminal");
        if (onShowDebugTerminal)
            onShowDebugTerminal();
    }

    int count(const std::string& call) const;

    std::vector<Box> boxes;
    std::vector<std::string> panel2, panel5;
    std::vector<bool> runEnabled;
    std::vector<std::string> calls;
    std::vector<std::string> dialogFilters, dialogNames;
    // Answers.
    bool saveCancels = false;
    std::optional<std::string> saveDialogAnswer, openDialogAnswer;
    MsgResult overwriteAnswer = MsgResult::Yes;
    // A window of the test's own behind the debug terminal, and its unload.
    std::function<void()> onShowDebugTerminal, onCloseDebugTerminal;
    // What the answers act on.
    ProjectState* project = nullptr;
    LinkState* link = nullptr;
};

// The editor control behind the compiler: its text is the project's ".KQb" file, preprocessed by
// the real preprocessor.
class EditorRecorder : public CompilerHost {
public:
    void messageBox(const std::string& text, const std::string& title) override {
        boxes.push_back({text, title});
    }
    void gotoLine(int line) override { gotoLines.push_back(line); }
    void setUserWordList(const std::string&) override {}
    std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) override;
    void moveEditor(int, int, int, int) override {}
    void setStatusPanel(int, const std::string&) override {}
    void clearGotoBox(GotoKind, const std::string&) override {}
    void addGotoBoxItem(GotoKind, const std::string&) override {}
    void showGotoBoxes() override {}
    int selectedTab() override { return 1; }
    int ladderCellUnit() override { return cellUnit; }
    void boardRect(int& left, int& width, int& height) override { left = width = height = 0; }

    std::string text;
    int cellUnit = 20;
    std::vector<Box> boxes;
    std::vector<int> gotoLines;
};

class BoardRecorder : public ladder::LadderHost {
public:
    void messageBox(const std::string& text, const std::string& title, ladder::MessageIcon) override {
        boxes.push_back({text, title});
    }
    void selectLadderTab() override {}
    void setScrollMax(int) override {}
    void setScrollValue(int) override {}
    void redrawLadder() override { ++redraws; }
    void printErrorMark(int x, int y) override { errorMarks.emplace_back(x, y); }
    void drawCursor() override { ++cursorDraws; }
    void setMnemonicText(const std::string&) override {}
    void rebuildRamMap() override {}

    std::vector<Box> boxes;
    std::vector<std::pair<int, int>> errorMarks;
    int redraws = 0, cursorDraws = 0;
};

// Settings of a test run: the [Setup] keys the road reads, the port mapped to the simulated module.
struct RigSettings {
    bool autorun = true;
    bool autosave = false;
};

struct RoadRig {
    explicit RoadRig(testing::SimConfig sim = {}, RigSettings settings = {});

    // The project "prog": its BASIC text and, when given, its ladder drawn in the test notation and
    // stored as the ".kql" file that the rig then reads back.
    void project(const std::string& basic, const std::string& ladderNotation = "[END]");
    std::string projectFile(const std::string& extension) const {
        return (projectDir / ("prog" + extension)).string();
    }
    std::filesystem::path inBuild(const std::string& name) const { return buildFolder / name; }
    bool toolsBuilt() const;
    // Every message any host showed, for failure output.
    std::string shown() const;

    testing::ScopedXdgHome xdg;
    testing::TempDir projectDir;
    testing::TempDir firmwareFolder; // the firmware images of the program folder
    testing::SimModule sim;
    platform::SerialPort port;
    RoadRecorder host;
    EditorRecorder editor;
    BoardRecorder board;
    std::filesystem::path buildFolder;
    CompilerState st;
    ladder::LadderGrid grid;
    ladder::LadderViewState view;
    ladder::RelayUsageTable usage;
    ladder::CompilerAliasAdapter aliases{st.aliases};
    ladder::ProductTexts ladderProduct;
    ladder::LadderCompile ladder;
    ladder::LadderOptions options = ladder::kDefaultLadderOptions;
    ladder::LadderFile ladderFile;
    platform::SystemClock clock;
    platform::MessagePump pump;
    LinkState link;
    IdeSettings settings;
    LinkContext linkCtx;
    ProjectState projectState;
    RoadContext ctx;
    DownloadAndRun road;
};

// A blanked build file: nothing but the blank (and the line end) that overwrote it.
inline bool isBlanked(const std::string& bytes) {
    return !bytes.empty() && bytes.find_first_not_of(" \r\n") == std::string::npos;
}

// The image an object file holds: version "3", size in three bytes from offset 6, image from 15.
std::vector<unsigned char> objectFileImage(const std::string& fileBytes);

} // namespace kq::link::roadtest
