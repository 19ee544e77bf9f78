// System helpers: file existence, the two sorts, colour darkening, module paths, and the
// developer switch and message box.
#include "framework/FxDeveloper.h"
#include "framework/FxSystemUtil.h"

#include "testing/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kq {
namespace {

class RecordingHost : public FxMessageHost {
public:
    void messageBox(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

TEST(FxSystemUtil, FileExists) {
    testing::TempDir dir;
    dir.write("f.txt", "x");
    EXPECT_FALSE(FxFileExists(""));
    // A folder counts as an existing file.
    EXPECT_TRUE(FxFileExists(dir.path().string()));
    EXPECT_TRUE(FxFileExists((dir / "f.txt").string()));
    EXPECT_FALSE(FxFileExists((dir / "none.txt").string()));
    // Root passes the permission check, so under root the unreadable case cannot be set up and is
    // skipped.
    if (::geteuid() != 0) { // root opens anything
        ::chmod((dir / "f.txt").c_str(), 0);
        EXPECT_FALSE(FxFileExists((dir / "f.txt").string())); // present but unreadable counts as absent
    }
}

TEST(FxSystemUtil, SortStrings) {
    StringArray items{"b", "", "A", "a"};
    // The flags are match case and descending. The empty item is dropped in either mode, so four
    // items become three.
    FxSortStrings(&items, false, false);
    EXPECT_EQ(items, (StringArray{"a", "a", "b"})); // A comes out as the later a
    items = {"b", "", "A", "a"};
    FxSortStrings(&items, true, false);
    EXPECT_EQ(items, (StringArray{"A", "a", "b"}));
    // Descending order turns the list round, so the bytes above 0x7F come first. Compared as
    // signed chars they would be negative and end up last.
    items = {"ab", "a", "\xB0\xA1", "b"};
    FxSortStrings(&items, true, true);
    EXPECT_EQ(items, (StringArray{"\xB0\xA1", "b", "ab", "a"})); // bytes above 0x7F sort last
}

TEST(FxSystemUtil, SortNumbers) {
    std::vector<std::uint32_t> values{9, 5, 10};
    const std::vector<std::uint32_t> keys{2, 1, 2};
    ASSERT_TRUE(FxSortNumbers(&values, &keys, false));
    // 5 has the smallest key, 1. 9 and 10 share key 2 and come out in reverse of their input
    // order; the descending sort below gives exactly the opposite list.
    EXPECT_EQ(values, (std::vector<std::uint32_t>{5, 10, 9}));
    values = {9, 5, 10};
    ASSERT_TRUE(FxSortNumbers(&values, &keys, true));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{9, 10, 5}));

    // The numbers are compared as signed: -4, held as 0xFFFFFFFC, sorts before 0. With null keys
    // the values themselves are the keys.
    values = {3, static_cast<std::uint32_t>(-4), 0};
    ASSERT_TRUE(FxSortNumbers(&values, nullptr, false));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(-4), 0, 3}));

    const std::vector<std::uint32_t> shortKeys{1};
    values = {2, 1};
    // Two values with one key are refused and left in their order. An empty list succeeds whatever
    // the number of keys.
    EXPECT_FALSE(FxSortNumbers(&values, &shortKeys, false));
    EXPECT_EQ(values, (std::vector<std::uint32_t>{2, 1}));
    std::vector<std::uint32_t> none;
    EXPECT_TRUE(FxSortNumbers(&none, &shortKeys, false));
}

TEST(FxSystemUtil, DarkenColor) {
    // Each channel is cut by the percentage: 0x80 is 128, half of it 64, which is 0x40.
    EXPECT_EQ(FxDarkenColor(0x808080, 50), 0x404040u);
    EXPECT_EQ(FxDarkenColor(0x80FF10, 0), 0x80FF10u);
    // A percentage above 100 leaves the colour as it was; it is not treated as 100.
    EXPECT_EQ(FxDarkenColor(0x80FF10, 101), 0x80FF10u);
    EXPECT_EQ(FxDarkenColor(0xFF80FF10, 100), 0u);         // black, high byte cleared
    EXPECT_EQ(FxDarkenColorBy(0x0000FF, 10.0), 0x0000E5u); // 255 - 25.5 truncates to 229
}

TEST(FxSystemUtil, ModulePaths) {
    const std::string self = FxGetModulePath();
    ASSERT_FALSE(self.empty());
    // The helper is part of the test program here, so its module path is that of the running
    // executable, with links resolved.
    EXPECT_EQ(self, std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(FxGetModuleFilePath(nullptr), "");
}

TEST(FxDeveloper, MarkerIsTestedOnce) {
    testing::TempDir dir;
    DebugMarker marker((dir / "developer.marker").string());
    EXPECT_FALSE(marker.present());
    dir.write("developer.marker", "");
    EXPECT_FALSE(marker.present()); // the first answer is kept
    // The answer is kept in the object and not per path, so a new object looks at the disk again.
    DebugMarker reloaded(marker.path());
    EXPECT_TRUE(reloaded.present());

    testing::ScopedXdgHome home;
    EXPECT_EQ(FxDebugMarkerPath(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/KeldarStudio/developer.marker");
}

TEST(FxDeveloper, MessageBoxSilentInAReleasedModule) {
    SharedVariableSpace space;
    CFxSharedVars control("/opt/keldar/TermView.so", space);
    RecordingHost host;
    // Nothing has written the release mark in this new space yet, so the text reaches the host.
    FxMessageBoxUnlessReleased(host, "Failed to create comm object", control);
    EXPECT_EQ(host.shown, std::vector<std::string>{"Failed to create comm object"});

    ASSERT_TRUE(FxWriteSharedVariableByKey(control, "realrelease", "1"));
    // The mark is looked up at the call and not remembered from the first one: the same control is
    // now silent and the count stays at 1.
    FxMessageBoxUnlessReleased(host, "Failed to create comm object", control);
    EXPECT_EQ(host.shown.size(), 1u);
}

} // namespace
} // namespace kq
