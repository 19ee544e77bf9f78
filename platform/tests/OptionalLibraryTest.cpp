// Optional libraries: only plain names inside the given folder load; missing ones are "not
// available" and never looked up anywhere else.
#include "platform/OptionalLibrary.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq::platform {
namespace {

TEST(OptionalLibrary, LoadsOnlyAPlainNameFromTheFolder) {
    kq::testing::TempDir dir;
    const auto built = kq::testing::binDir() / "libkqoptional_probe.so";
    ASSERT_TRUE(std::filesystem::exists(built));
    std::filesystem::copy_file(built, dir.path() / "libprobe.so");
    auto lib = OptionalLibrary::open("libprobe.so", dir.path());
    ASSERT_TRUE(lib) << OptionalLibrary::lastError();
    auto* probe = reinterpret_cast<int (*)()>(lib->symbol("kq_optional_probe"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 42);
    EXPECT_EQ(lib->symbol("no_such_symbol"), nullptr);
    EXPECT_TRUE(lib->path().is_absolute());

    for (const char* name : {"../libprobe.so", "sub/libprobe.so", "/usr/lib/libprobe.so", "", ".."})
        EXPECT_FALSE(OptionalLibrary::open(name, dir.path())) << name;
    // A name the system's loader would find by its search path is not found here.
    EXPECT_FALSE(OptionalLibrary::open("libc.so.6", dir.path()));
    EXPECT_NE(OptionalLibrary::lastError().find("not available"), std::string::npos);
}

} // namespace
} // namespace kq::platform
