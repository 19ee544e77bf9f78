// The object file: header, size, model field, image and the byte behind it.
#include <gtest/gtest.h>

#include "ide/compiler/ObjectFile.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "testing/ScopedCodePage.h"
#include "testing/TempDir.h"

namespace kq {
namespace {

// Writes object files and checks them byte by byte. The layout is a 6-byte mark, the image size in
// 3 bytes, the model name in 6, the image and one closing byte, which makes 16 bytes more than the
// image. ObjectFileBytes builds this from an image and a model name, and WriteObjectFile takes
// both from the state, stores the bytes under a path and returns 0, or reports to the host and
// returns -1.
class ObjectFileTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::RecordingHost host;
    CompilerState st{&host, dir.path()};
};

TEST_F(ObjectFileTest, WritesHeaderSizeModelAndOneByteMore) {
    st.image.size = 26;
    // Byte 26, just behind the image, is set to 27, so the zero expected at the end of the file
    // cannot come from the buffer.
    for (int i = 0; i < 27; ++i)
        st.image.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    st.target.ModelName = "QM520";
    const std::string path = (dir / "prog.obj").string();
    ASSERT_EQ(QXPworks::WriteObjectFile(st, path), 0);
    const std::string file = dir.read("prog.obj");
    ASSERT_EQ(file.size(), 42u);
    EXPECT_EQ(file.substr(0, 6), "QM3000");
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(file.substr(6, 3), std::string("\x1A\x00\x00", 3));
    EXPECT_EQ(file.substr(9, 6), "QM520 ");
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(static_cast<unsigned char>(file[static_cast<std::size_t>(15 + i)]), i + 1);
    EXPECT_EQ(file[41], '\0'); // the byte behind the image is defined, whatever the buffer held
}

TEST_F(ObjectFileTest, SizeBytesAndModelField) {
    ObjectImage image;
    image.size = 0x12345;
    const std::string big = QXPworks::ObjectFileBytes(image, "QV2700");
    // The size is stored low byte first, so 0x12345 becomes 45 23 01.
    EXPECT_EQ(big.substr(6, 3), "\x45\x23\x01");
    EXPECT_EQ(big.substr(9, 6), "QV2700");
    EXPECT_EQ(big.size(), 15u + 0x12345 + 1);
    image.size = 0;
    // Longer model names are cut to six characters and shorter ones filled with blanks, which
    // keeps the image at offset 15.
    EXPECT_EQ(QXPworks::ObjectFileBytes(image, "QXPGXX-LONG").substr(9, 6), "QXPGXX");
    EXPECT_EQ(QXPworks::ObjectFileBytes(image, "").substr(9, 6), "      ");
}

TEST_F(ObjectFileTest, RewritingAShorterImageTruncatesTheFile) {
    const std::string path = (dir / "p.obj").string();
    st.image.size = 1000;
    ASSERT_EQ(QXPworks::WriteObjectFile(st, path), 0);
    st.image.size = 26;
    ASSERT_EQ(QXPworks::WriteObjectFile(st, path), 0);
    // 26 + 16 bytes; anything left from the first file of 1016 bytes would show here.
    EXPECT_EQ(dir.read("p.obj").size(), 42u);
}

TEST_F(ObjectFileTest, AFileThatCannotBeOpenedIsReported) {
    const std::string path = (dir / "missing" / "p.obj").string();
    EXPECT_EQ(QXPworks::WriteObjectFile(st, path), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "File Open Error :" + path);
    EXPECT_EQ(host.messages[0].title, "Keldar Studio  !");

    // The path comes in the disk's form; the message shows it in the code page, as the user named it.
    const testing::ScopedCodePage korean(949);
    EXPECT_EQ(QXPworks::WriteObjectFile(st, (dir / "없음" / "p.obj").string()), -1);
    ASSERT_EQ(host.messages.size(), 2u);
    // Each of the two Korean characters takes two bytes in code page 949.
    EXPECT_EQ(host.messages[1].text, "File Open Error :" + dir.path().string() + "/\xBE\xF8\xC0\xBD/p.obj");
}

} // namespace
} // namespace kq
