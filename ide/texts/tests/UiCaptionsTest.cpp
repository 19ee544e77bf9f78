// The menu captions and the drop-down tooltips in both languages, as the menus and the support
// library receive them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ide/texts/SupportCode.h"
#include "ide/texts/UiTexts.h"
#include "ide/texts/tests/RecordingSinks.h"
#include "platform/CodePage.h"

namespace kq::testing {
namespace {

// Sets only the language: -1 asks for Korean, 0 for English. The product names keep the defaults
// of CaptionProfile, and the captions expected below with "Keldar Studio " and "KELDAR " rest on
// those defaults.
CaptionProfile profile(int flag) {
    CaptionProfile p;
    p.LanguageFlag = flag;
    return p;
}

// The recorders live as long as the object, so a second run() on it shows what a language switch
// replaces and what it would leave behind. run() passes on the result of SetUiCaptions, the number
// of refused steps: 0 when the receivers accept everything.
struct Receivers {
    RecordingMenus menus;
    RecordingDropList dropList;
    int run(int flag) { return SupportCode::SetUiCaptions(profile(flag), menus, dropList); }
};

TEST(UiCaptions, EveryItemGetsTheCaptionOfTheLanguageAndBothLanguagesCoverTheSameItems) {
    Receivers korean;
    EXPECT_EQ(korean.run(-1), 0);
    EXPECT_EQ(korean.menus.captions.size(), 66u);
    Receivers english;
    EXPECT_EQ(english.run(0), 0);
    EXPECT_EQ(english.menus.captions.size(), 66u);
    // Equal counts of 66, with each Korean item found in English, prove that both item sets are
    // the same. The ASSERT stops before at() would throw for a missing item, and the NE catches a
    // caption left untranslated.
    for (const auto& [item, caption] : korean.menus.captions) {
        ASSERT_EQ(english.menus.captions.count(item), 1u) << item;
        EXPECT_NE(english.menus.captions.at(item), caption) << item;
    }
    // The literal is compared without a conversion, so menu captions arrive as UTF-8, while the
    // Korean drop-down texts further down arrive in code page 949.
    EXPECT_EQ(korean.menus.captions.at("mnuFile"), "파일(&F)");
    EXPECT_EQ(english.menus.captions.at("mnuOpen"), "&Open...");
    // A switch back to English leaves no Korean caption behind, the Force I/O items included.
    korean.run(0);
    EXPECT_EQ(korean.menus.captions, english.menus.captions);
    EXPECT_EQ(korean.menus.captions.at("mnuForceOn"), "Force I/O On");
}

TEST(UiCaptions, CaptionsKeepTheirAmpersandsBlanksAndProductNames) {
    Receivers en, ko;
    en.run(0);
    ko.run(-1);
    const auto& e = en.menus.captions;
    const auto& k = ko.menus.captions;
    // A double ampersand shows as one in a menu; a single one marks the access key.
    EXPECT_EQ(e.at("mnuRun"), "Download && &Run");
    EXPECT_EQ(e.at("mnuRedo"), "&Redo");
    EXPECT_EQ(k.at("mnuRedo"), "재실행(&R) ");
    EXPECT_EQ(e.at("mnuAboutKeldarStudio"), "&About Keldar Studio ...");
    EXPECT_EQ(k.at("mnuAboutKeldarStudio"), "Keldar Studio  정보(&A)...");
    EXPECT_EQ(e.at("mnuClearAllMemory"), "clear KELDAR fl&ash memory");
    EXPECT_EQ(k.at("mnuClearAllMemory"), "KELDAR 플레쉬 메모리 지움(&A)");
    // The shortcut names stand at the blanks the menus were laid out with.
    struct Pad {
        const char* item;
        const char* english;
        const char* korean;
    };
    const Pad pads[] = {{"mnuFind", "&Find...               Ctrl+F", "찾기(&F)...            Ctrl+F"},
                        {"mnuGotoLineBasic", "&Goto Line...        Ctrl+L", "행번호 가기(&G)...  Ctrl+L"},
                        {"mnuCut", "Cu&t                    Ctrl+X", "잘라내기(&T)        Ctrl+X"}};
    for (const Pad& p : pads) {
        EXPECT_EQ(e.at(p.item), p.english);
        EXPECT_EQ(k.at(p.item), p.korean);
    }
    // Another product name shows where the profile's names go.
    CaptionProfile other = profile(0);
    // The names bring their own closing blank and the captions add none: "Bench " gives "&About
    // Bench ...". The item key stays mnuAboutKeldarStudio whatever the title.
    other.Title = "Bench ";
    other.ShortName = "BX ";
    RecordingMenus menus;
    RecordingDropList dropList;
    SupportCode::SetUiCaptions(other, menus, dropList);
    EXPECT_EQ(menus.captions.at("mnuAboutKeldarStudio"), "&About Bench ...");
    EXPECT_EQ(menus.captions.at("mnuClearAllMemory"), "clear BX fl&ash memory");
}

TEST(UiCaptions, TheUpgradeHistoryItemIsShownAfterTheCaptions) {
    for (int flag : {0, -1}) {
        Receivers r;
        r.run(flag);
        EXPECT_TRUE(r.menus.visible.at("mnuUpgradeHistory"));
        // One entry means that no other item's visibility was set. The order list records caption
        // and visibility calls together, so back() proves that this call came last.
        EXPECT_EQ(r.menus.visible.size(), 1u);
        EXPECT_EQ(r.menus.order.back(), "mnuUpgradeHistory");
    }
}

TEST(DrlistTooltips, BothLanguagesRegisterTheSameKeysInTheSameOrder) {
    Receivers en, ko;
    en.run(0);
    ko.run(-1);
    ASSERT_EQ(en.dropList.keys.size(), 72u);
    EXPECT_EQ(en.dropList.keys, ko.dropList.keys);
    // A key registered twice would make the set smaller than the list.
    EXPECT_EQ(std::set<std::string>(en.dropList.keys.begin(), en.dropList.keys.end()).size(), 72u);
    EXPECT_EQ(en.dropList.keys.front(), "DECO");
    EXPECT_EQ(en.dropList.keys.back(), "INTON");
    // A second pass replaces every text: Korean after English leaves only Korean texts.
    en.run(-1);
    EXPECT_EQ(en.dropList.texts, ko.dropList.texts);
    // The recorder lower-cases its map keys; upper-casing one must give back the key as
    // registered, so the keys have to be registered in capitals.
    for (const auto& [key, text] : ko.dropList.texts)
        EXPECT_EQ(en.dropList.registeredKeys.at(key), platform::upperAnsi(1252, key));
}

TEST(DrlistTooltips, TextsAreBuiltLineByLine) {
    Receivers en, ko;
    en.run(0);
    ko.run(-1);
    auto korean = [&](const std::string& key) { return platform::toUtf8(949, ko.dropList.texts.at(key)); };
    const auto& e = en.dropList.texts;
    EXPECT_EQ(e.at("ton"), "TON timerRegister, value\r\n0.01s units on timer\r\nex) TON T1,100");
    EXPECT_EQ(korean("tmon"),
              "TMON 타이머, 목적값\r\n0.01초 단위 트리거 on timer, 입력이 잠깐 들어와 바로ON, "
              "시간경과후 OFF\r\n예) TMON T1,100");
    EXPECT_EQ(e.at("wadd"),
              "WADD source1, source2, destination\r\nsource1 + source2 -> dest\r\n16 bit data addition");
    EXPECT_EQ(korean("dwdiv"),
              "DWDIV s1, s2, d\r\ns1 / s2 -> d+1, d, 나머지는 d+3,d+2 에 저장\r\n더블워드 나누기");
    EXPECT_EQ(e.at("wcmp"), "WCMP source1, source2\r\nsource1 - source2 \r\n16 bit data compare\r\n"
                            "Result store to flag : F66 <, F67 >, F73 =");
    EXPECT_EQ(
        korean("dbshr"),
        "DBSHR d, n\r\nd 에 저장된 더블워드를 n비트 만큼\r\n 오른쪽으로 쉬프트 이동, (n은 1부터 31까지)");
    EXPECT_EQ(e.at("wshr"),
              "WSHR data1, data2\r\nex) WSHR D10,D13 \r\n    D12->D13, D11->D12, D10->D11, 0->D10\r\n"
              "right shift of one word(16 bit)");
    // Each text names its own instruction first, in two to four lines without a final line end.
    for (const auto& texts : {en.dropList.texts, ko.dropList.texts})
        for (const auto& [key, text] : texts) {
            SCOPED_TRACE(key);
            // With position 0, rfind tests only the beginning: 0 for a match, npos otherwise. The
            // text of tnd has a line end right after its name, so "tnd " must not match there.
            EXPECT_EQ(platform::lowerAnsi(949, text).rfind(key + " ", 0),
                      key == "tnd" ? std::string::npos : 0u);
            // Counts line ends plus one: the text of TND has one line end, so two lines.
            const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
            EXPECT_GE(lines, 2);
            EXPECT_LE(lines, 4);
            EXPECT_NE(text.back(), '\n');
        }
    EXPECT_EQ(e.at("tnd"), "TND\r\nconditional exit");
    // Instructions of the candidate list without a text show no tooltip.
    for (const char* none : {"nop", "goto", "label", "calls", "sbrt", "ret", "fn gethcnt", "fn countreset"})
        EXPECT_EQ(e.count(none), 0u) << none;
}

// Refusals are counted and do not stop the run: one refused caption leaves 65 of 66, and a library
// that is not loaded refuses all 72 tooltips, hence 1 + 72.
TEST(UiCaptions, ARefusedStepIsSkippedAndTheRestRuns) {
    Receivers r;
    r.menus.refuseItem = "mnuSave";
    r.dropList.loaded = false;
    EXPECT_EQ(r.run(0), 1 + 72);
    EXPECT_EQ(r.menus.captions.size(), 65u);
    EXPECT_EQ(r.menus.captions.count("mnuSaveAs"), 1u);
    EXPECT_TRUE(r.menus.visible.at("mnuUpgradeHistory"));
    EXPECT_TRUE(r.dropList.texts.empty());
}

} // namespace
} // namespace kq::testing
