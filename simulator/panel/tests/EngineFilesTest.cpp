// The engine's files: Settings.txt, the dump files' growth rule, the Storage Card's path rules,
// and the bitmap reader with its ".cmp" disguise.
#include "simulator/panel/BmpFile.h"
#include "simulator/panel/CQlwEngineFiles.h"
#include "simulator/panel/CQlwSettings.h"
#include "simulator/panel/PanelStorage.h"
#include "simulator/panel/tests/PanelTestEngine.h"
#include "simulator/panel/tests/TestBitmaps.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kq {
namespace {

namespace fs = std::filesystem;

// Checks the engine's file handling without a window: reading and writing the settings line,
// appending to dump files, mapping panel paths to host paths, and decoding bitmaps. Tests that
// touch the disk do so in temporary folders, and ScopedEnv keeps changes to the locale variables
// within one scope. The bitmap tests build their input with EncodeBmp24 and samplePicture and then
// damage chosen header fields with put32, so they depend on the encoder, whose output is first
// checked by reading it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because the pointer from getenv may no longer
        // hold it after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* name_;
    // Empty means that the variable was not set at all, so the destructor removes it again instead
    // of leaving it set to an empty text.
    std::optional<std::string> old_;
};

TEST(EngineSettings, DefaultLanguageFollowsTheUsersLocale) {
    // LC_ALL and LC_MESSAGES take precedence over LANG in a POSIX locale, so both are removed to
    // let LANG decide.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    {
        ScopedEnv lang("LANG", "ko_KR.UTF-8");
        EXPECT_EQ(CQlwSettings().language, "kor");
    }
    {
        // kok is Konkani: it starts with the same two letters as ko, so comparing just a prefix
        // would wrongly choose Korean.
        ScopedEnv lang("LANG", "kok_IN");
        EXPECT_EQ(CQlwSettings().language, "eng");
    }
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(CQlwSettings().language, "eng");
}

TEST(EngineSettings, SaveWritesOneLineAndLoadTakesOnlyKnownKeys) {
    testing::TempDir dir;
    // The folder "sub" does not exist yet, so Save has to create it.
    const fs::path file = dir / "sub" / "Settings.txt";
    CQlwSettings s;
    s.language = "kor";
    s.recvmode = 2;
    ASSERT_TRUE(s.Save(file.string()));
    EXPECT_EQ(testing::readFile(file), "enable_demo=1&language=kor&recvmode=2&enable_sysmsg=1");

    // Keys are case-sensitive: had RecvMode counted, its 5 would have replaced the 2. A value ends
    // at a second equals sign, so enable_demo becomes 0, and a part without an equals sign is
    // skipped.
    testing::writeFile(file, "recvmode=2&RecvMode=5&enable_demo=0=junk&broken&enable_sysmsg=0");
    CQlwSettings loaded;
    // The file has no language key, so the value set here must survive Load.
    loaded.language = "eng";
    loaded.Load(file.string());
    EXPECT_EQ(loaded.recvmode, 2);
    EXPECT_EQ(loaded.enable_demo, 0);
    EXPECT_EQ(loaded.enable_sysmsg, 0);
    EXPECT_EQ(loaded.language, "eng");

    CQlwSettings missing;
    missing.Load((dir / "none.txt").string());
    // Compared with a fresh object and not with fixed text, since the default language depends on
    // the environment.
    EXPECT_EQ(missing.ToLine(), CQlwSettings().ToLine());
}

// A file saved by a Linux editor, or on Windows, ends its one line with a line end.
TEST(EngineSettings, ALineEndAfterTheLastValueIsNoPartOfIt) {
    testing::TempDir dir;
    const fs::path file = dir / "Settings.txt";
    for (const char* end : {"\n", "\r\n"}) {
        // The language comes last because it is text: a line end left on it would make it differ
        // from "kor".
        testing::writeFile(file, std::string("enable_demo=1&recvmode=2&language=kor") + end);
        CQlwSettings loaded;
        loaded.language = "eng";
        loaded.Load(file.string());
        EXPECT_EQ(loaded.language, "kor") << (end[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(loaded.recvmode, 2);
    }
}

// The same text can suit one key and not another: "2" is valid for recvmode but outside the 0 and
// 1 of the enable keys, which fall back to 1. A number too large for an int must also give the
// default and not its wrapped value: 4294967298 is 2 to the power 32 plus 2 and would otherwise
// pass as 2.
TEST(EngineSettings, NumbersOutsideWhatTheirKeyAllowsGiveItsDefault) {
    struct Case {
        const char* value;
        int demo;     // what enable_demo and enable_sysmsg become
        int recvmode; // what recvmode becomes
    } cases[] = {
        {"0", 0, 1},
        {"1", 1, 1},
        {"2", 1, 2},
        {" 0 ", 0, 1},
        {"+0", 0, 1},
        {"0\r\n", 0, 1},
        {"-1", 1, 1},
        {"3", 1, 1},
        {"99999999999999999999", 1, 1},
        {"4294967296", 1, 1}, // 0 when wrapped to 32 bits
        {"4294967298", 1, 1}, // 2 when wrapped
        {"-2147483649", 1, 1},
        {"-4294967294", 1, 1}, // 2 when wrapped
        {"", 1, 1},
        {"junk", 1, 1},
        {"0junk", 1, 1},
        {"2.0", 1, 1},
        {"&H2", 1, 1},
        {"+-0", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        CQlwSettings s;
        // Each key starts away from its default, so that the default shows.
        s.enable_demo = 0;
        s.enable_sysmsg = 0;
        s.recvmode = 2;
        const std::string v = c.value;
        s.FromLine("enable_demo=" + v + "&recvmode=" + v + "&enable_sysmsg=" + v);
        EXPECT_EQ(s.enable_demo, c.demo);
        EXPECT_EQ(s.enable_sysmsg, c.demo);
        EXPECT_EQ(s.recvmode, c.recvmode);
    }
}

TEST(DumpFiles, AFileAboveTheLimitKeepsItsLastKilobyteBeforeTheAppend) {
    testing::TempDir dir;
    const fs::path file = dir / "dump.txt";
    // 1536 KiB of one letter, with a last kilobyte of running digits, so that the kept part can be
    // recognised exactly and a tail cut at the wrong byte would show.
    std::string big(1536 * 1024, 'a');
    for (std::size_t i = 0; i < 1024; ++i)
        big[big.size() - 1024 + i] = static_cast<char>('0' + i % 10);
    testing::writeFile(file, big);
    ASSERT_TRUE(AppendDumpFile(file, "NEW"));
    const std::string after = testing::readFile(file);
    EXPECT_EQ(after, big.substr(big.size() - 1024) + "NEW");

    ASSERT_TRUE(AppendDumpFile(file, "+")); // small files simply grow
    // 1024 kept bytes, three from "NEW" and one from "+".
    EXPECT_EQ(testing::readFile(file).size(), 1024u + 4u);
    // The parent folder is missing, and unlike Save the append does not create it but reports
    // failure.
    EXPECT_FALSE(AppendDumpFile(dir / "no" / "folder.txt", "x"));
}

TEST(StoragePaths, PathsStayInsideTheCard) {
    testing::TempDir dir;
    const std::string card = (dir / "card").string();
    const std::string flash = (dir / "flash").string();
    fs::create_directories(dir / "card" / "sub");
    fs::create_directories(dir / "outside");
    // This link's target exists, so a path through it looks as if it were inside the card while it
    // leads out.
    fs::create_symlink(dir / "outside", dir / "card" / "away");
    // Links whose targets do not exist yet: opening them for writing would create the target.
    fs::create_symlink(dir / "outside" / "new.txt", dir / "card" / "dangling");
    fs::create_symlink("../outside/newdir", dir / "card" / "danglingDir");
    // This one leads outside in two steps, through "dangling", so looking at the first target
    // alone would not show it.
    fs::create_symlink("dangling", dir / "card" / "chain");
    // A link whose target stays inside the card is allowed even though the target does not exist,
    // and the result is the path of the link itself.
    fs::create_symlink("sub/later.txt", dir / "card" / "staysIn");
    // Two links that point at each other: the check has to give up and refuse instead of following
    // them for ever.
    fs::create_symlink("loop2", dir / "card" / "loop1");
    fs::create_symlink("loop1", dir / "card" / "loop2");
    // The order matters, as a name without a root is looked up in the first entry. The flash
    // folder is not created here, yet paths in it are still mapped.
    const std::vector<std::string> roots{card, flash};
    // An empty host means that the path is refused, as is the card folder itself. The two names
    // with a NUL byte are built with explicit lengths, since a std::string made from the literal
    // alone would stop at that byte.
    struct Case {
        std::string panel;
        std::optional<fs::path> host;
    } cases[] = {
        {card + "\\log.txt", fs::path(card) / "log.txt"},
        {card + "\\.\\sub\\a.bmp", fs::path(card) / "sub/a.bmp"},
        {"sub\\b.txt", fs::path(card) / "sub/b.txt"},
        {flash + "\\demo.bmp", fs::path(flash) / "demo.bmp"},
        {card + "\\..\\outside\\x", std::nullopt},
        {card + "\\sub\\..\\..\\x", std::nullopt},
        {"c:\\x.bmp", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"..\\x", std::nullopt},
        {card, std::nullopt},
        {card + "\\away\\secret", std::nullopt},
        {"dangling", std::nullopt},
        {"danglingDir\\f.txt", std::nullopt},
        {"chain", std::nullopt},
        {"loop1", std::nullopt},
        {"staysIn", fs::path(card) / "staysIn"},
        {"", std::nullopt},
        // The system stops a name at a NUL byte, so what it opens is not what was checked.
        {std::string("sub\\b.txt\0x", 11), std::nullopt},
        {std::string("J\0ear", 5), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageHostPath(c.panel, roots), c.host) << c.panel;
    EXPECT_EQ(StorageHostPath("log.txt", {""}), std::nullopt); // no card, no files
}

// A small picture whose every pixel differs.
PanelBitmap samplePicture(int w, int h) {
    PanelBitmap p;
    p.width = w;
    p.height = h;
    // Rows run from the top down, with colours as 0xRRGGBB. The factors keep each channel within a
    // byte only for small pictures, with x up to 6 and y up to 8. In the 5 by 3 picture the last
    // pixel, x 4 and y 2, is 0xA03C2A.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back(static_cast<std::uint32_t>((x * 40) << 16 | (y * 30) << 8 | (x + y) * 7));
    return p;
}

// Writes the lowest byte first, as BMP headers require, whatever the host's byte order: 5000 is
// 0x1388 and becomes 88 13 00 00. The four bytes must already exist in the string.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(BmpReader, ReadsWhatItWritesAndPalettedAndTopDownFiles) {
    const PanelBitmap picture = samplePicture(5, 3);
    PanelBitmap back;
    ASSERT_TRUE(LoadBmpFromBytes(EncodeBmp24(picture), back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, picture.pixels);

    // A 1-bit picture of 3 x 2, top-down, black and white in its palette: row 0 is 101, row 1 010.
    std::string b = EncodeBmp24(samplePicture(1, 1)).substr(0, 54);
    put32(b, 18, 3);
    // A negative height marks a file whose first stored row is the top one.
    put32(b, 22, static_cast<std::uint32_t>(-2));
    b[28] = 1;
    put32(b, 34, 8);
    put32(b, 46, 2);
    // Two palette entries of four bytes each, black then white. The length is given because the
    // literal contains zero bytes.
    b += std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
    // Each row is padded to four bytes. The highest bit is the leftmost pixel: 0xA0 is 1010 0000,
    // giving 101, and 0x40 gives 010.
    b += std::string("\xA0\x00\x00\x00\x40\x00\x00\x00", 8);
    ASSERT_TRUE(LoadBmpFromBytes(b, back));
    EXPECT_EQ(back.pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));
}

TEST(BmpReader, RefusesHeadersThatDisagreeWithTheFile) {
    const std::string good = EncodeBmp24(samplePicture(4, 4));
    PanelBitmap out;
    // The undamaged file must load first, so that each later refusal is due to its damage. It also
    // fills the output, which lets the first refusal show that old pixels are cleared.
    ASSERT_TRUE(LoadBmpFromBytes(good, out));
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    } damages[] = {
        {"width beyond the data", 18, 5000},
        {"height beyond the data", 22, 5000},
        {"negative width", 18, static_cast<std::uint32_t>(-4)},
        {"huge width", 18, 0x7FFFFFFF},
        {"smallest height", 22, 0x80000000},
        {"header size", 14, 0xFFFFFFF0},
        {"bit depth", 28, 7},
        {"compression", 30, 1},
        {"colour count", 46, 0x10000000},
    };
    for (const Damage& d : damages) {
        std::string b = good;
        // The bit depth field is two bytes wide, so put32 would also overwrite the compression
        // field at 30 and the refusal could come from there.
        if (d.at == 28)
            b[28] = static_cast<char>(d.value);
        else
            put32(b, d.at, d.value);
        EXPECT_FALSE(LoadBmpFromBytes(b, out)) << d.what;
        EXPECT_TRUE(out.empty()) << d.what;
    }
    // Four pixels of three bytes make a row of 12, which needs no padding, so the byte removed
    // belongs to a pixel.
    EXPECT_FALSE(LoadBmpFromBytes(good.substr(0, good.size() - 1), out)); // pixel data cut short
    EXPECT_FALSE(LoadBmpFromBytes("BM", out));
    EXPECT_FALSE(LoadBmpFromBytes("XY" + good.substr(2), out));
}

TEST(BmpReader, APictureOfMorePixelsThanTheLimitIsRefusedBeforeItIsMade) {
    PanelBitmap out;
    // 4097 by 4096 is 16781312 pixels, 4096 over the limit. The status differs from that of a
    // broken file, so a caller can tell the two apart.
    EXPECT_EQ(DecodeBmp(testing::oneBitBmp(4097, 4096), out), BmpStatus::kTooLarge); // a 2 MiB file
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(DecodeBmp(testing::oneBitBmp(16384, 16384), out), BmpStatus::kTooLarge);
    ASSERT_EQ(DecodeBmp(testing::oneBitBmp(4096, 4096), out), BmpStatus::kOk); // the limit itself
    EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(kMaxBmpPixels));
    EXPECT_EQ(out.at(4095, 4095), 0xFF0000u);
}

TEST(CmpFiles, LoadingUndisguisesInMemoryAndLeavesTheFileAlone) {
    testing::TempDir dir;
    std::string disguised = EncodeBmp24(samplePicture(3, 3));
    ASSERT_TRUE(BmpToCmpBytes(disguised));
    EXPECT_EQ(disguised.substr(0, 2), "CM");
    // The upper-case ending shows that the disguise is recognised whatever the case of the
    // extension.
    testing::writeFile(dir / "picture.CMP", disguised);
    PanelBitmap out;
    ASSERT_EQ(ReadPictureFile(dir / "picture.CMP", out), BmpStatus::kOk);
    EXPECT_EQ(out.pixels, samplePicture(3, 3).pixels);
    EXPECT_EQ(testing::readFile(dir / "picture.CMP"), disguised);

    // Damaged pixel data: no picture, and still the same bytes on disk.
    const std::string damaged = disguised.substr(0, 60);
    testing::writeFile(dir / "bad.cmp", damaged);
    EXPECT_EQ(ReadPictureFile(dir / "bad.cmp", out), BmpStatus::kNotBitmap);
    EXPECT_EQ(testing::readFile(dir / "bad.cmp"), damaged);

    // Has the right first letters but is too short to hold the headers. The conversion works in
    // place, so on failure it must leave the bytes as they were.
    std::string shortFile = "CM0123456789";
    EXPECT_FALSE(CmpToBmpBytes(shortFile));
    EXPECT_EQ(shortFile, "CM0123456789");
    // A ".bmp" name is read as it is: a disguised file under it is no picture.
    testing::writeFile(dir / "picture.bmp", disguised);
    EXPECT_EQ(ReadPictureFile(dir / "picture.bmp", out), BmpStatus::kNotBitmap);
}

} // namespace
} // namespace kq
