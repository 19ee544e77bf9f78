// The developer trace of a simulator made with the developer switch on: the engine's trace lines
// reach the trace window. A program of its own, as the switch is read once per process.
#include "SimTestSupport.h"

#include "framework/FxDeveloper.h"
#include "framework/qt/CFxTraceWnd.h"
#include "framework/qt/CFxWndUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kq {
namespace {

TEST(SimulatorTrace, WithTheDeveloperSwitchOnTheEnginesTraceLinesReachTheTraceWindow) {
    testing::ScopedXdgHome home;
    std::filesystem::create_directories(std::filesystem::path(FxDebugMarkerPath()).parent_path());
    std::ofstream(FxDebugMarkerPath()) << "";
    // A trace window of this process is open already, so no other program's window can take the
    // lines: the engine's clients find it by its class.
    CFxTraceWnd trace;
    ASSERT_TRUE(
        CFxWndUtil::CreateClassWindow(&trace, "XTraceWindow", 0x00CF0000, nullptr, {0, 0, 0, 0}, 0x80));
    trace.show();

    testing::RecordingMessageBoxes messages;
    testing::AnsweringShell shell;
    CSimLibrary library(&messages, &shell);
    ASSERT_EQ(library.CreateSimulator(nullptr, 1), 1);
    ASSERT_TRUE(testing::settle(library.currentHost()));
    CQlwMWindow& engine = library.currentHost()->engine();
    ASSERT_TRUE(engine.developer->FxIsLogMarkerPresent());

    // A button's state, as its timer traces it, and a file command's line.
    engine.developer->FxTraceNamedValue("JBFState", "Standby");
    const std::string create = "fcreate 'trace.txt','abc';";
    engine.SHCMParseMBCSNoTimeOut(reinterpret_cast<const unsigned char*>(create.data()),
                                  static_cast<int>(create.size()), 1);
    EXPECT_EQ(trace.Watched().count("JBFState"), 1u);
    EXPECT_TRUE(trace.m_log1->toPlainText().contains("writing {abc}") ||
                trace.m_log2->toPlainText().contains("writing {abc}"))
        << trace.m_log1->toPlainText().toStdString();
    EXPECT_TRUE(messages.shown.empty());
    library.SimExit();
}

} // namespace
} // namespace kq
