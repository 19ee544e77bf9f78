// The IDE's program-wide records, owned by the main window for the life of the process and lent
// to the modules by reference: product texts, project, settings, compiler tables and target,
// ladder grid and view, the serial link and the commands that work on them.
#pragma once

#include "ide/compiler/CompilerHost.h"
#include "ide/compiler/CompilerState.h"
#include "ide/ladder/BoardDrawing.h"
#include "ide/ladder/CompilerAliasAdapter.h"
#include "ide/ladder/LadderCompile.h"
#include "ide/ladder/LadderFile.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/ladder/RelayUsageTable.h"
#include "ide/ladder/UndoRing.h"
#include "ide/link/DeviceCommands.h"
#include "ide/link/DownloadAndRun.h"
#include "ide/link/ProjectState.h"
#include "ide/link/Rs232.h"
#include "ide/link/UtilityDownloads.h"
#include "ide/settings/IdeSettings.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <string>

namespace kq::shell {

struct ProductProfile {
    std::string Title = "Keldar Studio ";
    std::string ShortName = "KELDAR ";
    std::string FilePrefix = "KQ";
    std::string SettingsFile = kIdeSettingsFile;
    std::int16_t LanguageFlag = 0; // -1 Korean, 0 English

    bool korean() const { return LanguageFlag != 0; }
    // The text of the interface language; both are UTF-8.
    const std::string& pick(const std::string& english, const std::string& korean) const {
        return this->korean() ? korean : english;
    }
};

struct IdeRecords {
    // The hosts are the main window; none is called while the records are built. A bare settings
    // file name lives in the settings folder.
    IdeRecords(CompilerHost& compilerHost, ladder::LadderHost& ladderHost, link::RoadHost& roadHost,
               const std::string& settingsFile = kIdeSettingsFile);
    IdeRecords(const IdeRecords&) = delete;
    IdeRecords& operator=(const IdeRecords&) = delete;

    // Every record that carries the language follows the profile's flag.
    void setLanguage(std::int16_t flag);

    ProductProfile profile;
    ProjectState project;
    IdeSettings settings;
    RecentFiles recent{settings};
    SetupSettings setup; // [Setup] as read at start-up and changed since

    CompilerState compiler;

    ladder::LadderGrid grid;
    ladder::LadderViewState view;
    ladder::UndoRing undo;
    ladder::BoardMonitorState monitorImage; // what the monitor lends the board drawing
    ladder::RelayUsageTable usage;
    ladder::CompilerAliasAdapter aliases{compiler.aliases};
    ladder::ProductTexts ladderProduct;
    ladder::LadderCompile ladderCompile;
    ladder::LadderOptions options = ladder::kDefaultLadderOptions;
    ladder::LadderFile ladderFile;

    platform::SerialPort port; // Cport(PortNum)
    platform::SystemClock clock;
    platform::MessagePump pump;
    link::LinkState linkState;
    link::LinkContext linkCtx;
    link::RoadContext road;
    link::DownloadAndRun downloadAndRun{road};
    link::Rs232 rs232{linkCtx};
    link::DeviceCommands devices;
    link::UtilityDownloads utilities;
};

} // namespace kq::shell
