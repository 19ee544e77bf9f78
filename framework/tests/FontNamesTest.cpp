// The order of the font lists.
#include "framework/FxFontNames.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Passes raw family lists through the arranging function and compares the order that comes back.
// Duplicates, empty names, "Terminal" and "Fixedsys" are dropped whatever the two switches say.
// The first switch leaves only the plain names, and the second removes names starting with "@".
TEST(FontNames, ComeOnceByGroupWithoutTheTerminalFonts) {
    const StringArray families{"Tahoma", "@Gulim",   "Terminal",     "\xB1\xBC\xB8\xB2",
                               "Arial",  "Fixedsys", "Noto Sans-KR", "",
                               "Arial",  "9pt"};
    EXPECT_EQ(FxArrangeFontNames(families, false, true),
              (StringArray{"\xB1\xBC\xB8\xB2", "Noto Sans-KR", "9pt", "Arial", "Tahoma"}));
    EXPECT_EQ(FxArrangeFontNames(families, true, true), (StringArray{"9pt", "Arial", "Tahoma"}));
    EXPECT_EQ(FxArrangeFontNames(families, true, false), (StringArray{"9pt", "Arial", "Tahoma"}));
    EXPECT_EQ(FxArrangeFontNames(families, false, false).size(), 6u); // "@Gulim" among the others
}

TEST(FontNames, OtherScriptsThenLatinInitialsThenPlainNamesEachInByteOrder) {
    // "Arial-X" sorts ahead of "Mono A" because its hyphen puts it in the middle group, which the
    // first switch drops.
    const StringArray faces = {"Mono B", "\xEB\x82\x98\xEB\x88\x94", "Arial-X", "Mono A", "b font"};
    EXPECT_EQ(FxArrangeFontNames(faces, false, false),
              (StringArray{"\xEB\x82\x98\xEB\x88\x94", "Arial-X", "Mono A", "Mono B", "b font"}));
    EXPECT_EQ(FxArrangeFontNames(faces, true, false), (StringArray{"Mono A", "Mono B", "b font"}));
}

} // namespace
} // namespace kq
