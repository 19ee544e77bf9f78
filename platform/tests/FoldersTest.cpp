// The XDG folders, path spelling, whole-file reads and atomic writes.
#include "platform/Folders.h"
#include "platform/tests/ScopedEnv.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kq::platform;
using kq::platform::test::ScopedEnv;
using kq::testing::TempDir;
namespace fs = std::filesystem;

TEST(Folders, XdgVariablesWithTheirUsualFallbacks) {
    TempDir home;
    ScopedEnv env;
    env.set("HOME", home.path().c_str());
    const std::string cache = (home / "c").string(), config = (home / "g").string(),
                      data = (home / "d").string();
    env.set("XDG_CACHE_HOME", cache.c_str());
    env.set("XDG_CONFIG_HOME", config.c_str());
    env.set("XDG_DATA_HOME", data.c_str());
    EXPECT_EQ(buildDir(), home / "c/KeldarStudio/build");
    EXPECT_EQ(settingsDir(), home / "g/KeldarStudio");
    EXPECT_EQ(appDataDir(), home / "d/KeldarStudio");
    EXPECT_TRUE(fs::is_directory(home / "c/KeldarStudio/build")); // created on demand
    EXPECT_TRUE(fs::is_directory(home / "g/KeldarStudio"));
    EXPECT_TRUE(fs::is_directory(home / "d/KeldarStudio"));

    // Unset, empty and relative values all fall back under the home folder.
    env.set("XDG_CACHE_HOME", nullptr);
    env.set("XDG_CONFIG_HOME", "");
    env.set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(buildDir(), home / ".cache/KeldarStudio/build");
    EXPECT_EQ(settingsDir(), home / ".config/KeldarStudio");
    EXPECT_EQ(appDataDir(), home / ".local/share/KeldarStudio");
    EXPECT_FALSE(fs::exists("relative"));
}

TEST(Folders, ResourceAndExecutableFolders) {
    // CTest tells where the test programs are; that is where this one runs from.
    if (const char* bin = std::getenv("KQ_BIN_DIR")) {
        EXPECT_EQ(fs::canonical(executableDir()), fs::canonical(bin));
    }
    ScopedEnv env;
    env.set("KQ_RESOURCE_DIR", "/opt/kq/data");
    EXPECT_EQ(resourceDir(), fs::path("/opt/kq/data"));
    env.set("KQ_RESOURCE_DIR", nullptr);
    // Run from a build tree: the source tree's data folder when there is one.
    fs::path source = fs::path(KQ_SOURCE_DATA_DIR);
    EXPECT_EQ(resourceDir(), fs::is_directory(source) ? source : executableDir());
}

TEST(Folders, BackslashesBecomeSlashesButTrailBytesStay) {
    EXPECT_EQ(toNativePath(949, "\\SrcEdit\\Backup"), "/SrcEdit/Backup");
    EXPECT_EQ(toNativePath(1252, "a\\b/c\\"), "a/b/c/");
    // 表 in Shift-JIS ends in 0x5C; the folder separator after it does change.
    const std::string hyo = "\x95\x5C";
    EXPECT_EQ(toNativePath(932, "C:" + hyo + "\\x"), "C:" + hyo + "/x");
    EXPECT_EQ(toNativePath(1252, "C:" + hyo + "\\x"), "C:\x95//x");
}

TEST(Folders, NamesCrossBetweenTheCodePageAndTheDisk) {
    struct Case {
        int codePage;
        std::string held; // as the system keeps it
        std::string disk; // as the file system names it
        std::string back; // the disk's name back in the code page, with the disk's "/"
    };
    const Case cases[] = {
        {949, "\\\xC7\xC1\xB7\xCE\xC1\xA7\xC6\xAE\\\xC7\xD1\xB1\xDB.bas",
         "/\uD504\uB85C\uC81D\uD2B8/\uD55C\uAE00.bas",
         "/\xC7\xC1\xB7\xCE\xC1\xA7\xC6\xAE/\xC7\xD1\xB1\xDB.bas"},
        // The trail byte 0x5C of Shift-JIS stays part of its character; the real "\\" after it parts.
        {932, "inc\\\x95\x5C\\x.bas", "inc/\u8868/x.bas", "inc/\x95\x5C/x.bas"},
        {1252, "caf\xE9\\a.txt", "caf\u00E9/a.txt", "caf\xE9/a.txt"},
        {949, "plain/ascii.bas", "plain/ascii.bas", "plain/ascii.bas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        EXPECT_EQ(toDiskName(c.codePage, c.held), c.disk);
        EXPECT_EQ(fromDiskName(c.codePage, c.disk), c.back);
    }
}

// What cannot cross whole becomes one '?' in its place: never a separator, never nothing, and the
// characters after it are kept.
TEST(Folders, WhatCannotCrossBecomesOneQuestionMarkInItsPlace) {
    struct Case {
        int codePage;
        bool toDisk; // else from the disk
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        // Names on the disk that are not valid UTF-8.
        {949, false,
         "a\xFF"
         "b/c",
         "a?b/c"},
        {949, false, "d\xED\x95/x", "d?/x"},
        {1252, false, "\x80\x80/x",
         "?"
         "?/x"},
        // Characters that the code page lacks, or would give back as another.
        {1252, false, "/home/\xEA\xB9\x80/prog", "/home/?/prog"},
        {949, false, "caf\xC3\xA9/x", "caf?/x"},
        {932, false, "a\xC2\xA5/b", "a?/b"},
        // A lead byte before a byte it cannot pair with stands alone; the byte keeps its meaning.
        {949, true, "\xB0\x01x", "?\x01x"},
        {949, true, "\xB0/\xB0\\x", "?/?/x"},
        // ソ keeps its second byte 0x5C; the lead byte before LF stands alone.
        {932, true, "\x83\\\x83\n", "\xE3\x82\xBD?\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.toDisk ? toDiskName(c.codePage, c.in) : fromDiskName(c.codePage, c.in), c.out)
            << c.codePage << " " << c.in;
    // The walk that finds separators finds the ones that reach the disk.
    EXPECT_EQ(toNativePath(949, "\xB0/\xB0\\x"), "\xB0/\xB0/x");
}

TEST(Folders, AtomicWriteReplacesWholeFilesAndKeepsPermissions) {
    TempDir dir;
    const fs::path f = dir / "s.bin";
    const std::string bytes("\x00\r\n\xFF\x1A", 5);
    ASSERT_TRUE(writeFileAtomic(f, bytes));
    std::string back;
    ASSERT_TRUE(readFile(f, back));
    EXPECT_EQ(back, bytes);

    ASSERT_EQ(chmod(f.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomic(f, "second"));
    ASSERT_TRUE(readFile(f, back));
    EXPECT_EQ(back, "second");
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a link the target is replaced and the link stays a link.
    fs::create_symlink("s.bin", dir / "link.bin");
    ASSERT_TRUE(writeFileAtomic(dir / "link.bin", "third"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_EQ(kq::testing::readFile(f), "third");

    // Failure leaves nothing behind and says so.
    EXPECT_FALSE(writeFileAtomic(dir / "missing/x.bin", "x"));
    fs::create_directory(dir / "adir");
    EXPECT_FALSE(writeFileAtomic(dir / "adir", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "adir"));
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 3); // s.bin, link.bin, adir: no temporary files

    EXPECT_FALSE(readFile(dir / "nothing", back));
    EXPECT_FALSE(readFile(dir / "adir", back));
    EXPECT_EQ(back, "second"); // a failed read leaves the caller's bytes alone
}
