// Names the panel writes in its code page, on a Storage Card whose folder has a Korean name: the
// files on the disk carry the names in UTF-8, files a user made there are found, and notices show
// the names as the panel wrote them.
#include "platform/CodePage.h"
#include "simulator/panel/PanelEventPacket.h"
#include "simulator/panel/tests/PanelWindowFixture.h"

#include <functional>

namespace kq {
namespace {

namespace fs = std::filesystem;

const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// The answer to reading "memo": read mode 00, success, the four bytes in hexadecimal.
const char kMemoRead[] = "0016D656D6F";

class CardNamesTest : public testing::PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        platform::setAnsiCodePage(949);
        fs::create_directories(folder);
        window->files.storageFolder = folder.string(); // the disk's form, as the host gives it
    }
    void TearDown() override { platform::setAnsiCodePage(0); }
    // A card folder of that name (given in UTF-8) in a code page.
    void useCard(int codePage, const std::string& name) {
        platform::setAnsiCodePage(codePage);
        folder = card.path() / name;
        fs::create_directories(folder);
        window->files.storageFolder = folder.string();
    }
    // Command text as the panel sends it, written here in UTF-8.
    void runPanel(const std::string& utf8) { run(platform::fromUtf8(platform::ansiCodePage(), utf8)); }
    QColor at(int x, int y) const { return window->ScreenDC()->bitmap().pixelColor(x, y); }
    static bool holds(const fs::path& file, const std::string& bytes) {
        return fs::is_regular_file(file) && testing::readFile(file) == bytes;
    }

    fs::path folder = card.path() / "패널카드";
};

TEST_F(CardNamesTest, EveryCommandThatNamesAFileFindsItsKoreanNameOnTheDisk) {
    // Made by hand, as a user puts files on the card.
    testing::writeFile(folder / "메모.txt", "memo");
    testing::writeSolidBmp(folder / "그림.bmp", 4, 4, 0x00FF00);
    testing::writeFile(folder / "명령.txt", platform::fromUtf8(949, "fcreate '결과.txt','ok';"));
    fs::create_directories(folder / "화면");
    testing::writeFile(folder / "화면" / "메뉴.txt",
                       platform::fromUtf8(949, "common main_image=배경.bmp\r\n"));
    testing::writeSolidBmp(folder / "화면" / "배경.bmp", 800, 480, 0x00FF00);

    struct Case {
        const char* command;
        std::function<bool()> check;
    };
    const std::vector<Case> cases{
        {"fcreate '한글파일.txt','hello';", [&] { return holds(folder / "한글파일.txt", "hello"); }},
        {"fappend '한글파일.txt',' world';", [&] { return holds(folder / "한글파일.txt", "hello world"); }},
        {"makedir '자료';", [&] { return fs::is_directory(folder / "자료"); }},
        {"fcopy '한글파일.txt','자료\\사본.txt';",
         [&] { return holds(folder / "자료" / "사본.txt", "hello world"); }},
        {"fdelete '한글파일.txt';", [&] { return !fs::exists(folder / "한글파일.txt"); }},
        {"fread '메모.txt';",
         [&] { return takeSent() == BuildEventPacket(kEventFileRead, kMemoRead, 21, false); }},
        {"freadtovar '메모.txt',#memo;", [&] { return window->variables["#memo"] == "memo"; }},
        {"fdelete '메모.txt';", [&] { return !fs::exists(folder / "메모.txt"); }},
        {"clear;drawimage '그림.bmp',10,10;", [&] { return at(10, 10) == kGreen && at(13, 13) == kGreen; }},
        {"clear;capturefile '그림.bmp',0,0,3,3,2;paste 100,100,2;",
         [&] { return at(100, 100) == kGreen && at(103, 103) == kGreen; }},
        {"filecmd '명령.txt';", // the file's commands wait in the ring: run them
         [&] {
             window->SHCMParseMBCSTimeOut(window->stream.receiveRing, 1);
             return holds(folder / "결과.txt", "ok");
         }},
        {"clear;definescreen '화면\\메뉴.txt',3;startscreen 3;", [&] { return at(400, 240) == kGreen; }},
    };
    for (const Case& c : cases) {
        runPanel(c.command);
        EXPECT_TRUE(c.check()) << c.command;
        EXPECT_EQ(takeNotice(), "") << c.command;
    }
    // Nothing went to a sibling folder named by the code page's bytes.
    EXPECT_EQ(std::distance(fs::directory_iterator(card.path()), fs::directory_iterator()), 1);
}

TEST_F(CardNamesTest, NoticesShowTheNamesAsThePanelWroteThem) {
    runPanel("makedir '폴더';fcreate '폴더','x';");
    EXPECT_EQ(takeNotice(), platform::fromUtf8(949, "File Write Fail : 폴더"));
    runPanel("sound '없는소리.wav';");
    EXPECT_EQ(takeNotice(), platform::fromUtf8(949, "Sound Fail : " + folder.string() + "\\없는소리.wav"));
}

// In code page 932 the second byte of a character can be the byte of "\": it stays in the name.
TEST_F(CardNamesTest, ASecondByteLikeABackslashIsNoSeparator) {
    platform::setAnsiCodePage(932);
    run(platform::fromUtf8(932, "fcreate '表\\ソ.txt','x';fcreate 'ソ表.txt','y';"));
    EXPECT_TRUE(holds(folder / "表" / "ソ.txt", "x"));
    EXPECT_TRUE(holds(folder / "ソ表.txt", "y"));
    // A screen's pictures are named from its definition's own folder, which ends at the real "\".
    testing::writeFile(folder / "表" / "画面ソ.txt", "common main_image=back.bmp\r\n");
    testing::writeSolidBmp(folder / "表" / "back.bmp", 800, 480, 0x00FF00);
    run(platform::fromUtf8(932, "clear;definescreen '表\\画面ソ.txt',3;startscreen 3;"));
    EXPECT_EQ(at(400, 240), kGreen);
    EXPECT_EQ(takeNotice(), "");
}

// The card folder is the disk's name and the definition's name the panel's: the pictures and the
// sound are found from the definition's own folder whatever bytes either name is made of.
TEST_F(CardNamesTest, AScreenShowsItsPicturesAndPlaysItsSoundUnderAnyFolderAndName) {
    struct Case {
        int codePage;
        const char* folder;     // UTF-8
        const char* definition; // UTF-8, named bare in the command
    } cases[] = {
        {949, "card", "menu.def"},   {949, "패널카드", "menu.def"},
        {949, "표", "menu.def"}, // odd numbers of UTF-8 bytes
        {949, "자료실", "menu.def"}, {932, "カード", "menu.def"},
        {932, "card", "表.def"}, // second bytes like a backslash
        {932, "card", "ソソ.def"},   {932, "カード", "表.def"},
        {932, "표", "表.def"}, // a folder the code page has no characters for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.definition);
        useCard(c.codePage, c.folder);
        testing::writeSolidBmp(folder / "main.bmp", 800, 480, 0x0000FF);
        testing::writeSolidBmp(folder / "press.bmp", 800, 480, 0xFF0000);
        testing::writeFile(folder / "click.wav", "RIFF");
        testing::writeFile(folder / c.definition, "common main_image=main.bmp\r\n"
                                                  "area id=7; rect=100,100,200,150; press_image=press.bmp; "
                                                  "press_sound=click.wav\r\n");
        runPanel(std::string("clear;definescreen '") + c.definition + "',3;startscreen 3;");
        EXPECT_EQ(at(5, 5), kBlue);
        touch(150, 120, true);
        EXPECT_EQ(at(150, 120), kRed);
        EXPECT_EQ(window->played, std::vector<std::string>{(folder / "click.wav").string()});
        touch(150, 120, false);
        EXPECT_EQ(takeNotice(), "");
        window->played.clear();
        runPanel("endscreen;");
    }
}

TEST_F(CardNamesTest, ANameThatLeavesTheCardIsStillRefused) {
    useCard(949, "자료실");
    testing::writeSolidBmp(card.path() / "out.bmp", 800, 480, 0x0000FF);
    testing::writeFile(card.path() / "out.wav", "RIFF");
    testing::writeFile(card.path() / "out.def", "common main_image=out.bmp\r\n");
    testing::writeFile(folder / "menu.def", "common main_image=..\\out.bmp\r\n"
                                            "area id=7; rect=100,100,200,150; press_image=" +
                                                (card.path() / "out.bmp").string() +
                                                "; press_sound=..\\out.wav\r\n");
    runPanel("clear;definescreen 'menu.def',3;startscreen 3;");
    EXPECT_NE(at(5, 5), kBlue);
    EXPECT_TRUE(window->screens->PressImageCache().empty());
    touch(150, 120, true);
    EXPECT_TRUE(window->played.empty());
    EXPECT_EQ(takeNotice(), platform::fromUtf8(949, "Sound Fail : " + folder.string() + "\\..\\out.wav"));
    touch(150, 120, false);

    runPanel("definescreen '..\\out.def',4;");
    EXPECT_EQ(window->screens->FindScreen(4), nullptr);
    EXPECT_EQ(takeNotice(), platform::fromUtf8(949, "Path outside the Storage Card refused : " +
                                                        folder.string() + "\\..\\out.def"));
}

} // namespace
} // namespace kq
