// The settings file's defaults and corrections, and the recent-file list.
#include "ide/settings/IdeSettings.h"

#include "platform/CodePage.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using namespace kq;

namespace {

// The tests drive IdeSettings and RecentFiles against a real settings file in a temporary folder,
// so what they check is the stored text as well as the captions in memory. The fixture's members
// must stay in this order, because the path is built from the folder and the settings object from
// the path. A RecentFiles mirrors four entries while slots() reads all five straight from the
// file, which shows what happens to the hidden fifth. Tests fill the slots first and call load()
// before changing the list, since updates work from the loaded captions.
struct SettingsFixture : ::testing::Test {
    kq::testing::TempDir dir;
    std::string file = (dir / "qmstudio.ini").string();
    IdeSettings settings{file};

    void writeFileText(const std::string& text) { dir.write("qmstudio.ini", text); }
    std::array<std::string, 5> slots() const {
        std::array<std::string, 5> s;
        for (int i = 1; i <= 5; ++i)
            s[i - 1] = settings.recentSlot(i);
        return s;
    }
};

} // namespace

TEST_F(SettingsFixture, MissingFileGivesEveryDefault) {
    ScreenSettings screen = settings.readScreen();
    EXPECT_EQ(screen.top, 105);
    EXPECT_EQ(screen.left, 105);
    EXPECT_EQ(screen.width, 14540);
    EXPECT_EQ(screen.height, 11175);
    SetupSettings setup = settings.readSetup();
    EXPECT_EQ(setup.portNum, 0);
    EXPECT_EQ(setup.csai, 400);
    EXPECT_EQ(setup.monSpeed, 5);
    EXPECT_TRUE(setup.autorun);
    EXPECT_TRUE(setup.autosave);
    FontSettings font = settings.readFont();
    // The name is held as code page 949 bytes, so it is converted before the comparison with the
    // UTF-8 text.
    EXPECT_EQ(platform::toUtf8(949, font.name), "\xEA\xB5\xB4\xEB\xA6\xBC");
    EXPECT_EQ(font.size, 9);
    EXPECT_FALSE(font.bold);
    EXPECT_EQ(settings.recentSlot(1), "none");
    EXPECT_FALSE(dir.exists("qmstudio.ini")); // reading never creates the file
}

TEST_F(SettingsFixture, OutOfRangeValuesAreCorrectedWhereTheFileSaysSo) {
    // Width 7999 is one below its minimum and becomes 8000, Top -60 rises to 0 and Csai 100 to
    // 150, while Height 9000 is above its minimum and passes unchanged. The blanks around Courier
    // and True must not reach the results.
    writeFileText("[Screen]\r\nWidth=7999\r\nTop=-60\r\nHeight=9000\r\n[Setup]\r\nCsai=100\r\n"
                  "PortNum=3\r\nAutorun=0\r\n[Font]\r\nFontName=  Courier  \r\nFontBold= True \r\n");
    ScreenSettings screen = settings.readScreen();
    EXPECT_EQ(screen.width, 8000);
    EXPECT_EQ(screen.top, 0);
    EXPECT_EQ(screen.height, 9000);
    SetupSettings setup = settings.readSetup();
    EXPECT_EQ(setup.csai, 150);
    EXPECT_EQ(setup.portNum, 3);
    EXPECT_FALSE(setup.autorun);
    FontSettings font = settings.readFont();
    EXPECT_EQ(font.name, "Courier");
    EXPECT_TRUE(font.bold);
}

TEST_F(SettingsFixture, AutoSaveWrittenUnderEitherSpellingIsOneKey) {
    // readSetup() asks for "Autosave", so this value is found only if key names ignore case. The
    // second write must then replace this entry and not add another one beside it.
    settings.WriteSetting("Setup", "AutoSave", "0");
    EXPECT_FALSE(settings.readSetup().autosave);
    settings.WriteSetting("Setup", "Autosave", "1");
    EXPECT_TRUE(settings.readSetup().autosave);
}

TEST_F(SettingsFixture, OpeningEntryThreeMakesItEntryOne) {
    for (int i = 1; i <= 5; ++i)
        settings.setRecentSlot(i, "/p/" + std::to_string(i) + ".kql");
    RecentFiles recent(settings);
    recent.load();
    // The path is found at k = 3, so slot 3 takes "/p/2.kql", slot 2 takes "/p/1.kql" and slot 1
    // the path itself. Slots 4 and 5 are not written.
    recent.UpdateRecentFiles("/p/3.kql");
    auto s = slots();
    EXPECT_EQ(s[0], "/p/3.kql");
    EXPECT_EQ(s[1], "/p/1.kql");
    EXPECT_EQ(s[2], "/p/2.kql");
    EXPECT_EQ(s[3], "/p/4.kql");
    EXPECT_EQ(s[4], "/p/5.kql");
    EXPECT_EQ(recent.caption(1), "/p/3.kql");
    EXPECT_EQ(recent.caption(4), "/p/4.kql");
}

TEST_F(SettingsFixture, NewProjectWithAFullListDropsTheOldFifth) {
    for (int i = 1; i <= 5; ++i)
        settings.setRecentSlot(i, "/p/" + std::to_string(i) + ".kql");
    RecentFiles recent(settings);
    recent.load();
    // The path matches none of the four captions, so every entry shifts down and slot 5 receives
    // "/p/4.kql" in place of "/p/5.kql".
    recent.UpdateRecentFiles("/p/new.kql");
    auto s = slots();
    EXPECT_EQ(s[0], "/p/new.kql");
    EXPECT_EQ(s[1], "/p/1.kql");
    EXPECT_EQ(s[4], "/p/4.kql");
}

TEST_F(SettingsFixture, ASingleEntryListGrowsByOneAndKeepsTheRestHidden) {
    settings.setRecentSlot(1, "/p/a.kql");
    RecentFiles recent(settings);
    recent.load();
    EXPECT_TRUE(recent.visible(1));
    EXPECT_FALSE(recent.visible(2));
    // The shift copies "none" into slots 3 to 5, and closing the gaps only moves one "none" over
    // another, so entries 3 and 4 stay hidden.
    recent.UpdateRecentFiles("/p/b.kql");
    auto s = slots();
    EXPECT_EQ(s[0], "/p/b.kql");
    EXPECT_EQ(s[1], "/p/a.kql");
    EXPECT_EQ(s[2], "none");
    EXPECT_EQ(s[3], "none");
    EXPECT_EQ(s[4], "none");
    EXPECT_TRUE(recent.visible(2));
    EXPECT_FALSE(recent.visible(3));
    EXPECT_FALSE(recent.visible(4));
}

TEST_F(SettingsFixture, TheCurrentTopEntryChangesNothing) {
    settings.setRecentSlot(1, "/p/a.kql");
    settings.setRecentSlot(2, "/p/b.kql");
    RecentFiles recent(settings);
    recent.load();
    // Without the early return this path would count as a new project and push "/p/b.kql" down to
    // slot 3.
    recent.UpdateRecentFiles("/p/a.kql");
    EXPECT_EQ(settings.recentSlot(2), "/p/b.kql");
    EXPECT_EQ(settings.recentSlot(3), "none");
}

TEST_F(SettingsFixture, ChoosingAnEntrySwapsItWithTheFirst) {
    for (int i = 1; i <= 4; ++i)
        settings.setRecentSlot(i, "/p/" + std::to_string(i) + ".kql");
    RecentFiles recent(settings);
    recent.load();
    recent.chooseEntry(3);
    EXPECT_EQ(settings.recentSlot(1), "/p/3.kql");
    EXPECT_EQ(settings.recentSlot(3), "/p/1.kql");
    EXPECT_EQ(recent.caption(1), "/p/3.kql");
    // Entry 1 is outside the 2 to 4 range that chooseEntry() accepts, so the earlier swap stays in
    // place.
    recent.chooseEntry(1);
    EXPECT_EQ(settings.recentSlot(1), "/p/3.kql");
}

TEST_F(SettingsFixture, LongPathsComeBackWhole) {
    // The path is 406 characters long, well inside the 4097 bytes that recentSlot() allows for.
    std::string longPath = "/" + std::string(200, 'x') + "/" + std::string(200, 'y') + ".kql";
    settings.setRecentSlot(1, longPath);
    RecentFiles recent(settings);
    recent.load();
    EXPECT_EQ(recent.caption(1), longPath);
}
