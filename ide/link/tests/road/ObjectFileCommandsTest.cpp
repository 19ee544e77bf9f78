// Save Object and Download from Object file, each on its own.
#include "RoadRig.h"

#include "testing/simmodule/Fixtures.h"

#include <gtest/gtest.h>

namespace kq::link::roadtest {
namespace {

using Texts = std::vector<std::string>;

// Drives the two object file commands through a RoadRig whose recorder supplies the dialog
// answers, then checks the message boxes, the files on disk and what the simulated module
// received. Saving takes the image that a compile left in the state, so a syntax check has to come
// first; downloading starts from a file made by the fixtures and needs no compile. The recorder's
// lists grow during a test, which is why the later save cases clear them before they count.
TEST(SaveObject, NothingCompiledRunFirst) {
    for (const bool korean : {false, true}) {
        RoadRig rig;
        rig.linkCtx.profile.korean = korean;
        rig.road.mnuSaveObject_Click();
        ASSERT_EQ(rig.host.boxes.size(), 1u);
        EXPECT_EQ(rig.host.boxes[0].text,
                  korean ? "컴파일된 정보가 없습니다. RUN부터 실행하신뒤 다시 시도하십시요."
                         : "NO Compiled code. RUN first !");
        EXPECT_EQ(rig.host.boxes[0].title, "Keldar Studio  Error !");
        // Without code the command ends before it asks for a file name.
        EXPECT_TRUE(rig.host.dialogNames.empty());
    }
}

TEST(SaveObject, WritesTheCompiledImageUnderTheChosenName) {
    RoadRig rig;
    rig.project("DIM A AS INTEGER\r\nA = 3\r\nEND\r\n");
    rig.road.mnuCheckSyntax_Click();
    ASSERT_GT(rig.st.image.size, 0) << rig.shown();
    // Only the first image.size bytes of the buffer are code, so the copy stops there.
    const std::vector<unsigned char> compiled(rig.st.image.bytes.begin(),
                                              rig.st.image.bytes.begin() + rig.st.image.size);

    struct Case {
        std::string chosen, written;
    };
    const std::string dir = rig.projectDir.path().string() + "/";
    // A name without an extension gets ".OBJ" added, so prog becomes prog.OBJ, while other.Obj
    // keeps its extension in the case it was typed.
    for (const Case& c : {Case{dir + "prog", dir + "prog.OBJ"}, Case{dir + "other.Obj", dir + "other.Obj"}}) {
        rig.host.saveDialogAnswer = c.chosen;
        rig.road.mnuSaveObject_Click();
        EXPECT_EQ(objectFileImage(testing::readFile(c.written)), compiled) << c.chosen;
    }
    // The dialog is offered the project's own name, prog.obj, on the second call too, after the
    // first save went to prog.OBJ.
    EXPECT_EQ(rig.host.dialogNames.back(), rig.projectFile(".obj"));
    EXPECT_EQ(rig.host.dialogFilters.back(), "KELDAR  오브젝트파일(*.obj)|*.obj|모든 파일(*.*)|*.*");
    EXPECT_TRUE(rig.host.boxes.empty()); // new names: no question

    // An existing file: No and Cancel leave it and give the editor the focus; Yes overwrites it.
    for (const MsgResult answer : {MsgResult::No, MsgResult::Cancel, MsgResult::Yes}) {
        // Five bytes of text are too short for objectFileImage, so an empty image below means the
        // old file is still there. It is written anew in each round, so no answer depends on the
        // one before.
        testing::writeFile(dir + "prog.OBJ", "older");
        rig.host.saveDialogAnswer = dir + "prog";
        rig.host.overwriteAnswer = answer;
        rig.host.boxes.clear();
        rig.host.calls.clear();
        rig.road.mnuSaveObject_Click();
        ASSERT_EQ(rig.host.boxes.size(), 1u);
        EXPECT_EQ(rig.host.boxes[0].text, "Overwrite ? [" + dir + "prog.OBJ] ");
        EXPECT_EQ(rig.host.boxes[0].title, "Keldar Studio ");
        const bool yes = answer == MsgResult::Yes;
        EXPECT_EQ(objectFileImage(testing::readFile(dir + "prog.OBJ")).empty(), !yes);
        EXPECT_EQ(rig.host.count("focusEditor"), yes ? 0 : 1);
    }

    // A cancelled dialog or an empty name writes nothing.
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        rig.host.saveDialogAnswer = answer;
        rig.host.boxes.clear();
        rig.road.mnuSaveObject_Click();
        EXPECT_TRUE(rig.host.boxes.empty());
    }
    EXPECT_TRUE(rig.sim.received().empty());
}

TEST(DownloadFromObjectFile, SendsTheFileToTheModelItNames) {
    testing::SimConfig cfg;
    // Module and file agree on 590, while the rig starts out with QM520, so the model name checked
    // below must have come from the download.
    cfg.modelCode = "590";
    RoadRig rig(cfg);
    std::vector<unsigned char> image(700);
    // Multiplying by 7 runs through 256 different values before the pattern repeats, so a lost
    // byte shows up in the comparison.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 7 + 3);
    const auto path = rig.projectDir / "saved.obj";
    testing::writeFile(path, testing::objectFileBytes('3', image, 700, "QM590"));

    rig.host.openDialogAnswer = path.string();
    rig.road.mnuDownloadfromobjectfile_Click();

    ASSERT_TRUE(rig.shown().empty()) << rig.shown();
    EXPECT_EQ(rig.st.target.ModelName, "QM590");
    EXPECT_EQ(rig.host.dialogFilters.back(), "KELDAR  오브젝트 파일(*.obj)|*.obj|모든 파일(*.*)|*.*");
    const auto program = rig.sim.program();
    // The module holds 768 bytes, 3 * 256, for an image of 700. The comparison covers the 700 and
    // leaves the 68 behind them open.
    ASSERT_EQ(program.size(), 768u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), program.begin()));
    EXPECT_EQ(rig.host.panel2, (Texts{"Now Downloading...", "Size :  700 Bytes (DEC)"}));
    EXPECT_TRUE(rig.st.target.NotYetDownloaded);
    EXPECT_TRUE(rig.host.runEnabled.empty());
}

TEST(DownloadFromObjectFile, CancelAndUnreadableFilesDownloadNothing) {
    RoadRig rig;
    // The recorder's open answer has no value until a test sets one, which plays the cancelled
    // dialog.
    rig.road.mnuDownloadfromobjectfile_Click(); // cancelled
    EXPECT_TRUE(rig.host.boxes.empty());

    const auto path = rig.projectDir / "bad.obj";
    testing::writeFile(path, "not an object file");
    rig.host.openDialogAnswer = path.string();
    rig.road.mnuDownloadfromobjectfile_Click();
    ASSERT_EQ(rig.host.boxes.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(rig.host.boxes[0].text.rfind("File Format Error :", 0), 0u) << rig.host.boxes[0].text;
    EXPECT_EQ(rig.st.target.ModelName, "QM520");
    EXPECT_TRUE(rig.host.panel2.empty());
    EXPECT_TRUE(rig.sim.received().empty());

    // The debug terminal holds the port: refused with the port message, nothing sent.
    RoadRig held;
    std::vector<unsigned char> image(10, 1);
    testing::writeFile(held.projectDir / "ok.obj", testing::objectFileBytes('3', image, 10, "QM520"));
    held.host.openDialogAnswer = (held.projectDir / "ok.obj").string();
    // The flag alone plays the open terminal. The file is valid and names the rig's own model, so
    // the port is what is left to refuse.
    held.link.debugTerminalHoldsPort = true;
    held.road.mnuDownloadfromobjectfile_Click();
    ASSERT_EQ(held.host.boxes.size(), 1u);
    EXPECT_EQ(held.host.boxes[0].title, "Keldar Studio  Message");
    EXPECT_TRUE(held.sim.received().empty());
}

} // namespace
} // namespace kq::link::roadtest
