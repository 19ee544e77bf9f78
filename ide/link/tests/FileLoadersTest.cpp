// The object, utility and firmware file loaders.
#include "ide/link/FileLoaders.h"

#include "ide/compiler/ObjectFile.h"
#include "ide/link/ModuleProtocol.h"
#include "testing/TempDir.h"
#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link {
namespace {

using testing::TempDir;

// Writes small object and firmware files into a temporary folder, loads them and checks bytes,
// sizes, model names and error texts. Loaded starts with marks that the files do not supply: every
// byte 0x5A, size 77 and model QM700. A test can therefore tell what a loader wrote from what it
// left alone, which matters most where a bad file must change nothing.
struct Loaded {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(kObjectImageCapacity, 0x5A);
    std::int32_t size = 77;
    std::string model = "QM700";
};

// The version 2 header has no device name, so the model already set must stay.
TEST(ObjectFileLoader, VersionTwoSetsSizeAndKeepsModel) {
    TempDir dir;
    // "QM2000", two size bytes, then bytes 0..S: 8 + 6 bytes for S = 5.
    const std::string file = std::string("QM2000\x05\x00", 8) + "ABCDEF";
    // The size bytes 05 00 are read low byte first as S = 5, and S + 1 = 6 image bytes follow. The
    // explicit length 8 above keeps the zero byte in the text.
    dir.write("p.obj", file);
    Loaded l;
    EXPECT_FALSE(FileManage::readObjectFile(dir / "p.obj", l.bytes, l.size, l.model, {}));
    EXPECT_EQ(l.size, 5);
    EXPECT_EQ(std::string(l.bytes.begin(), l.bytes.begin() + 6), "ABCDEF");
    // The loader may write only bytes 0 to S; the byte after them still carries the mark.
    EXPECT_EQ(l.bytes[6], 0x5A);
    EXPECT_EQ(l.model, "QM700");
}

// The version 3 header is 6 bytes of format, 3 of size and 6 of device name, 15 in all. The name
// is padded with blanks to its width, and the loader must drop them.
TEST(ObjectFileLoader, VersionThreeTakesTrimmedDeviceName) {
    TempDir dir;
    std::vector<unsigned char> image(27);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(0xA0 + i);
    dir.write("p.obj", testing::objectFileBytes('3', image, 26, "QM520 "));
    EXPECT_EQ(dir.read("p.obj").size(), 42u); // 15 header bytes and 27 image bytes
    Loaded l;
    EXPECT_FALSE(FileManage::readObjectFile(dir / "p.obj", l.bytes, l.size, l.model, {}));
    EXPECT_EQ(l.size, 26);
    EXPECT_EQ(l.model, "QM520");
    EXPECT_TRUE(std::equal(image.begin(), image.end(), l.bytes.begin()));
}

// A round trip through the compiler's own writer, so that both sides agree on the format. The size
// 0x12345 does not fit in two bytes, so the third size byte is exercised as well.
TEST(ObjectFileLoader, ReadsWhatTheCompilersWriterWrites) {
    TempDir dir;
    for (const char* model : {"QM520", "QV2700", "QXP43AB"}) {
        ObjectImage image;
        image.size = 0x12345;
        for (std::int32_t i = 0; i < image.size; ++i)
            image.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 1);
        dir.write("w.obj", QXPworks::ObjectFileBytes(image, model));
        Loaded l;
        ASSERT_FALSE(FileManage::readObjectFile(dir / "w.obj", l.bytes, l.size, l.model, {})) << model;
        EXPECT_EQ(l.size, image.size);
        EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.begin() + image.size, l.bytes.begin()));
        // The name field holds six characters, so QXP43AB comes back as QXP43A.
        EXPECT_EQ(l.model, std::string(model).substr(0, 6));
    }
}

// A refused file must leave size, model and bytes as they were, which the marks in Loaded prove
// after each case.
TEST(ObjectFileLoader, RefusesBadFilesAndLeavesTheImage) {
    TempDir dir;
    const std::string title = "Keldar Studio  Error !";
    struct Case {
        const char* name;
        std::string bytes;
        const char* prefix;
    };
    std::string big = testing::objectFileBytes('3', {}, 0, "QM520");
    big[6] = 0x01, big[7] = 0x00, big[8] = 0x04; // S = 0x40001: S + 1 bytes do not fit the buffer
    std::string shortFile = testing::objectFileBytes('3', std::vector<unsigned char>(40, 1), 39);
    // Size 39 calls for 40 image bytes, and with the last one cut off only 39 are there.
    shortFile.resize(shortFile.size() - 1);
    const Case cases[] = {
        {"v4.obj", std::string("QM4000\x05\x00\x00", 9) + "QM520 ABCDEF", "File Format Error :"},
        {"qx.obj", std::string("QX3000\x05\x00\x00", 9) + "QM520 ABCDEF", "File Format Error :"},
        {"empty.obj", "", "File Format Error :"},
        {"big.obj", big, "File Format Error :"},
        {"short.obj", shortFile, "File Format Error :"},
    };
    for (const auto& c : cases) {
        dir.write(c.name, c.bytes);
        Loaded l;
        auto err = FileManage::readObjectFile(dir / c.name, l.bytes, l.size, l.model, {});
        ASSERT_TRUE(err) << c.name;
        EXPECT_EQ(err->text, c.prefix + (dir / c.name).string()) << c.name;
        EXPECT_EQ(err->title, title);
        EXPECT_EQ(l.size, 77) << c.name;
        EXPECT_EQ(l.model, "QM700") << c.name;
        EXPECT_EQ(l.bytes[0], 0x5A) << c.name;
    }
    Loaded l;
    // A missing file is reported as an open error rather than a format error, with the full path
    // in the text.
    auto err = FileManage::LoadUtilityObject(dir.path(), "bmpdown.obj", l.bytes, l.size, l.model, {});
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text, "File Open Error :" + (dir / "bmpdown.obj").string());
}

// The two loaders take only the folder and choose the file themselves. The different sizes and
// names show that each reads its own file.
TEST(ObjectFileLoader, TouchAdjustLoadersReadTheirFixedFiles) {
    TempDir dir;
    dir.write("touchadjust.obj",
              testing::objectFileBytes('3', std::vector<unsigned char>(10, 1), 9, "QV2700"));
    dir.write("touchadjust28.obj",
              testing::objectFileBytes('3', std::vector<unsigned char>(20, 2), 19, "QV2820"));
    Loaded a, b;
    EXPECT_FALSE(FileManage::LoadTouchAdjustObject(dir.path(), a.bytes, a.size, a.model, {}));
    EXPECT_FALSE(FileManage::LoadTouchAdjustObject28(dir.path(), b.bytes, b.size, b.model, {}));
    EXPECT_EQ(a.size, 9);
    EXPECT_EQ(a.model, "QV2700");
    EXPECT_EQ(b.size, 19);
    EXPECT_EQ(b.model, "QV2820");
}

// Records may come in any address order within the main area. Address 10 is read last, so the
// length is 10 + 1 = 11 even though byte 1000 is also loaded.
TEST(FirmwareImageLoader, LastMainRecordGivesTheLengthAndBytesAreDecoded) {
    TempDir dir;
    dir.write("schus520.$$$", testing::firmwareFileBytes({{1000, 0x12}, {10, 0xA5}, {0xFC00 + 3, 0x77}}));
    FirmwareImage fw;
    EXPECT_FALSE(FileManage::LoadFirmwareImage(dir.path(), "520", fw, {}));
    EXPECT_EQ(fw.mainLength, 11); // the last address read counts, not the highest
    EXPECT_EQ(fw.main[1000], 0x12);
    EXPECT_EQ(fw.main[10], 0xA5);
    EXPECT_EQ(fw.main[11], 0xFF);
    // Addresses from 0xFC00 go to the second area, counted from there: 0xFC03 becomes index 3.
    // Bytes that no record names read as 0xFF in both areas.
    EXPECT_EQ(fw.second[3], 0x77);
    EXPECT_EQ(fw.second[0], 0xFF);
    // The stored byte is not the plain byte: the loader undoes the files' transform.
    const std::string raw = dir.read("schus520.$$$");
    EXPECT_NE(static_cast<unsigned char>(raw[5]), 0x12);
}

// 50000 is the last address the main area takes, which gives the greatest length, 50001. The test
// below shows that a record at 50001 is refused.
TEST(FirmwareImageLoader, TheMainAreaReachesAddressFiftyThousand) {
    TempDir dir;
    dir.write("schus510.$$$", testing::firmwareFileBytes({{50000, 0x42}, {0xFC00, 1}}));
    FirmwareImage fw;
    EXPECT_FALSE(FileManage::LoadFirmwareImage(dir.path(), "510", fw, {}));
    EXPECT_EQ(fw.mainLength, 50001);
    EXPECT_EQ(fw.main[50000], 0x42);
    EXPECT_EQ(fw.main[49999], 0xFF);
}

TEST(FirmwareImageLoader, MissingAndBrokenFiles) {
    TempDir dir;
    FirmwareImage fw;
    auto err = FileManage::LoadFirmwareImage(dir.path(), "520", fw, {});
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text, "F/W File not found  ");
    EXPECT_EQ(err->title, "Keldar Studio  Error !");
    // The second text setting switches the loader to Korean; the first supplies the program title.
    err = FileManage::LoadFirmwareImage(dir.path(), "520", fw, {"Keldar Studio ", true});
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text, "F/W 파일을 찾을 수 없습니다.");

    std::string noEnd = testing::firmwareFileBytes({{0, 1}, {0xFC00, 2}});
    // Cutting the last four bytes leaves the records whole but takes away the end of the file that
    // the loader looks for.
    noEnd.resize(noEnd.size() - 4);
    const std::string cases[] = {
        noEnd, testing::firmwareFileBytes({{50001, 1}, {0xFC00, 2}}), // past the main area's room
        testing::firmwareFileBytes({{0, 1}, {0xFC00, 2}, {5, 3}}),    // a main record after the second area
        std::string("\x01\x00", 2),                                   // ends inside the first head
    };
    for (const auto& bytes : cases) {
        dir.write("schus580.$$$", bytes);
        err = FileManage::LoadFirmwareImage(dir.path(), "580", fw, {});
        ASSERT_TRUE(err);
        EXPECT_EQ(err->text, "System File Error");
        // The length must be 0 after a failure even when a valid main record came first, as in the
        // third case, so a partly read image does not look usable.
        EXPECT_EQ(fw.mainLength, 0);
    }
}

} // namespace
} // namespace kq::link
