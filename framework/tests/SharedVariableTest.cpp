// Shared variables: names, lifetimes tied to the writer's handles, and objects too small for a
// new value.
#include "framework/SharedVariable.h"

#include <gtest/gtest.h>
#include <memory>

namespace kq {
namespace {

TEST(SharedVariable, Names) {
    SharedVariableSpace space;
    CFxSharedVars vars("C:\\Tools\\Sample.dll", space);
    EXPECT_EQ(FxMakeSharedName("realrelease", "", vars), "@realrelease_c:/tools/sample.dll");
    EXPECT_EQ(FxMakeSharedName("Lang", "", vars), "@lang_c:/tools/sample.dll");
    EXPECT_EQ(FxMakeSharedName("Lang", "My\\Scope", vars), "@lang_my/scope");
}

TEST(SharedVariable, WriteReadAndLifetime) {
    SharedVariableSpace space;
    auto writer = std::make_unique<CFxSharedVars>("/lib/a.so", space);
    CFxSharedVars reader("/lib/b.so", space);
    int found = -1;

    ASSERT_TRUE(FxWriteSharedVariable(*writer, "wapp_name_x", ""));
    EXPECT_EQ(FxReadSharedVariable("wapp_name_x", &found, reader), "");
    EXPECT_EQ(found, 1); // an empty value exists

    ASSERT_TRUE(FxWriteSharedVariable(*writer, "dir\\key", "first"));
    ASSERT_TRUE(FxWriteSharedVariable(*writer, "dir/key", "second"));
    EXPECT_EQ(writer->handleCount(), 2);
    EXPECT_EQ(FxReadSharedVariable("dir\\key", &found, reader), "second");

    writer.reset(); // the writing module unloads
    EXPECT_EQ(FxReadSharedVariable("dir/key", &found, reader), "");
    EXPECT_EQ(found, 0);
}

TEST(SharedVariable, ObjectHeldElsewhereTooSmallIsRefused) {
    SharedVariableSpace space;
    CFxSharedVars a("/lib/a.so", space);
    CFxSharedVars b("/lib/b.so", space);
    ASSERT_TRUE(FxWriteSharedVariable(a, "pvlanguage", "eng"));
    EXPECT_FALSE(FxWriteSharedVariable(b, "pvlanguage", "english")); // would not fit the 4 bytes
    EXPECT_EQ(FxReadSharedVariable("pvlanguage", nullptr, b), "eng");
    ASSERT_TRUE(FxWriteSharedVariable(b, "pvlanguage", "kor")); // fits: same object, new value
    EXPECT_EQ(FxReadSharedVariable("pvlanguage", nullptr, a), "kor");
}

TEST(SharedVariable, RealReleaseFlag) {
    SharedVariableSpace space;
    CFxSharedVars vars("/lib/TermView.so", space);
    EXPECT_EQ(FxIsRealRelease(vars), 0);
    ASSERT_TRUE(FxWriteSharedVariableByKey(vars, "realrelease", "abc"));
    EXPECT_EQ(FxIsRealRelease(vars), 0);
    ASSERT_TRUE(FxWriteSharedVariableByKey(vars, "realrelease", "1"));
    EXPECT_EQ(FxIsRealRelease(vars), 1);
    CFxSharedVars other("/lib/Other.so", space);
    EXPECT_EQ(FxIsRealRelease(other), 0); // the mark is scoped to the module's path
}

} // namespace
} // namespace kq
