// The byte ring buffer: growth, ranges, a wrapped ring, copies and whole-buffer files.
#include "framework/CRevolver.h"

#include "testing/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace kq {
namespace {

bool appendText(CRevolver& r, const std::string& s) {
    return r.AppendText(s);
}

std::string peekAll(const CRevolver& r) {
    // The '?' filling makes bytes that Peek did not write show up in a comparison.
    std::string out(static_cast<std::size_t>(r.GetCount()), '?');
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string.
    EXPECT_TRUE(r.Peek(reinterpret_cast<BYTE*>(out.data()), -1, 0));
    return out;
}

// A ring whose held bytes "HIJKL" run past the end of an 8-byte storage: H at position 7, the
// rest from position 0. Built only with appends and removals from the head.
CRevolver wrappedRing() {
    CRevolver r;
    EXPECT_TRUE(r.Allocate(8, 0));
    // ABCDEF fills positions 0 to 5 and removing four bytes moves the head to 4. GH then goes to 6
    // and 7, IJ to 0 and 1. Removing EFG puts the head at 7, and KL lands at 2 and 3.
    appendText(r, "ABCDEF");
    EXPECT_TRUE(r.Remove(4, nullptr));
    appendText(r, "GHIJ"); // free space splits at the end of the storage
    EXPECT_TRUE(r.Remove(3, nullptr));
    appendText(r, "KL"); // free space begins in the wrapped part
    EXPECT_EQ(r.GetStart(), 7);
    EXPECT_EQ(r.GetCapacity(), 8);
    return r;
}

TEST(CRevolver, GrowthFollowsTheWorkedExample) {
    CRevolver r;
    EXPECT_EQ(r.GetGrowthStep(), 256);
    const std::vector<BYTE> bytes(300, 0x5A);
    // Capacity grows by whole steps until the bytes fit, then the step becomes a quarter of it. 10
    // bytes: 0 + 256, step 64. 310 bytes: 256 + 64 = 320, step 80. 410 bytes: 320 + 80 + 80 = 480,
    // step 120.
    const struct { int length, capacity, step; } steps[] = {{10, 256, 64}, {300, 320, 80}, {100, 480, 120}};
    int total = 0;
    for (const auto& s : steps) {
        ASSERT_TRUE(r.Append(bytes.data(), s.length));
        total += s.length;
        EXPECT_EQ(r.GetCapacity(), s.capacity);
        EXPECT_EQ(r.GetGrowthStep(), s.step);
        EXPECT_EQ(r.GetCount(), total);
        EXPECT_TRUE(r.IsValid());
    }
    EXPECT_EQ(r.GetFreeSpace(), 480 - 410);
}

TEST(CRevolver, AllocateAndSetCapacityRules) {
    CRevolver r;
    appendText(r, "abc");
    EXPECT_FALSE(r.Allocate(0, 5));
    EXPECT_FALSE(r.Allocate(-1, 5));
    EXPECT_EQ(r.ToBytes(), "abc"); // refused allocations keep the bytes

    EXPECT_FALSE(r.SetCapacity(3)); // not above count
    // SetCapacity keeps the held bytes, unlike a successful Allocate, and derives the step anew:
    // 40 / 4 = 10.
    EXPECT_TRUE(r.SetCapacity(40));
    EXPECT_EQ(r.ToBytes(), "abc");
    EXPECT_EQ(r.GetGrowthStep(), 10);

    // A step of 0 asks for a quarter of the capacity, 8 / 4 = 2. The old bytes are dropped.
    EXPECT_TRUE(r.Allocate(8, 0));
    EXPECT_EQ(r.GetCount(), 0);
    EXPECT_EQ(r.GetGrowthStep(), 2);
    EXPECT_TRUE(r.Allocate(1000, 0));
    EXPECT_EQ(r.GetGrowthStep(), 250);
    // 3 / 4 is 0 in whole numbers, so the step is raised to 1; a step of 0 would never grow the
    // storage.
    EXPECT_TRUE(r.Allocate(3, 0));
    EXPECT_EQ(r.GetGrowthStep(), 1);
    EXPECT_TRUE(r.Allocate(3, -4));
    EXPECT_EQ(r.GetGrowthStep(), 1);

    r.Clear();
    EXPECT_EQ(r.GetCapacity(), 0);
    EXPECT_EQ(r.GetGrowthStep(), 1); // the step survives Clear
}

TEST(CRevolver, RangesOutsideTheHeldBytesFail) {
    CRevolver r;
    appendText(r, "abcd");
    BYTE dst[8] = {};
    // A null source is accepted when the length is 0.
    EXPECT_TRUE(r.Append(nullptr, 0));
    EXPECT_FALSE(r.Append(dst, -1));
    EXPECT_EQ(r.GetCount(), 4);

    EXPECT_EQ(r.GetByteAt(0), 'a');
    // Out of range gives 0, which a caller cannot tell from a held zero byte.
    EXPECT_EQ(r.GetByteAt(4), 0);
    EXPECT_EQ(r.GetByteAt(-1), 0);

    EXPECT_TRUE(r.Peek(dst, 2, 2)); // offset + length = count
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dst), 2), "cd");
    EXPECT_FALSE(r.Peek(dst, 2, 3));
    EXPECT_FALSE(r.Peek(dst, 1, -1));
    EXPECT_FALSE(r.Peek(dst, -1, 1)); // -1 means count, so any offset runs past the end

    int pos = 0;
    std::string read;
    BYTE b = 0;
    // ReadAt moves pos on by the length it read and leaves it alone on failure, so the loop ends
    // with pos at the count.
    while (r.ReadAt(pos, &b, 1))
        read += static_cast<char>(b);
    EXPECT_EQ(read, "abcd");
    EXPECT_EQ(pos, 4);
    EXPECT_FALSE(r.ReadAt(pos, dst, 1));
    EXPECT_EQ(pos, 4);

    CRevolver target;
    EXPECT_FALSE(target.AppendFrom(r, 3, 2));
    // Here -1 means the rest after the offset, 4 - 1 = 3 bytes. In Peek it means the whole count,
    // which is why Peek fails with offset 1.
    EXPECT_TRUE(target.AppendFrom(r, 1, -1));
    EXPECT_EQ(target.ToBytes(), "bcd");

    // Remove takes 1 to count bytes; 0 is refused, unlike an append of length 0.
    EXPECT_FALSE(r.Remove(0, nullptr));
    EXPECT_FALSE(r.Remove(5, nullptr));
    EXPECT_TRUE(r.Remove(1, dst));
    EXPECT_EQ(dst[0], 'a');
    EXPECT_EQ(r.ToBytes(), "bcd");
}

TEST(CRevolver, WrappedRingReadsInLogicalOrder) {
    const CRevolver r = wrappedRing();
    EXPECT_EQ(peekAll(r), "HIJKL");
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(r.GetByteAt(k), "HIJKL"[k]);

    BYTE two[2];
    ASSERT_TRUE(r.Peek(two, 2, 1)); // wholly in the wrapped part
    EXPECT_EQ(std::string(reinterpret_cast<char*>(two), 2), "IJ");

    std::vector<std::string> spans;
    // The lambda captures nothing and gets its list through the context pointer. Its non-zero
    // return asks for the next span.
    auto collect = [](void*, const BYTE* span, int length, void* context, int) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(reinterpret_cast<const char*>(span),
                                                                      length);
        return 1;
    };
    // The five bytes lie in two pieces, H at position 7 and IJKL from position 0, so the callback
    // runs twice.
    ASSERT_TRUE(r.ForEachSpan(nullptr, 5, 0, &spans, 0, collect));
    EXPECT_EQ(spans, (std::vector<std::string>{"H", "IJKL"}));
    // A return of 0 ends the walk and makes ForEachSpan itself return false.
    auto stop = [](void*, const BYTE*, int, void*, int) { return 0; };
    EXPECT_FALSE(r.ForEachSpan(nullptr, 5, 0, nullptr, 0, stop));

    // The copy is laid out from position 0, so it need not share the source's wrapped layout.
    const CRevolver copy(r);
    EXPECT_EQ(copy.GetStart(), 0);
    EXPECT_EQ(copy.ToBytes(), "HIJKL");
    CRevolver assigned;
    appendText(assigned, "old");
    assigned = r;
    EXPECT_EQ(assigned.ToBytes(), "HIJKL");
    assigned.AppendByte('!');
    EXPECT_EQ(r.ToBytes(), "HIJKL"); // independent

    CRevolver grown = wrappedRing();
    appendText(grown, "MNOPQRS"); // needs growth: unwraps first
    EXPECT_EQ(grown.ToBytes(), "HIJKLMNOPQRS");
    EXPECT_EQ(grown.GetStart(), 0);
}

TEST(CRevolver, AppendingFromItselfSurvivesGrowth) {
    CRevolver r;
    ASSERT_TRUE(r.Allocate(4, 0));
    appendText(r, "abcd");
    ASSERT_TRUE(r.AppendFrom(r, 0, -1)); // full: the append must grow the storage it reads
    EXPECT_EQ(r.ToBytes(), "abcdabcd");
    CRevolver w = wrappedRing();
    // IJK is read from the wrapped part of the same storage it is appended to, and 5 + 3 = 8 bytes
    // reach the full capacity.
    ASSERT_TRUE(w.AppendFrom(w, 1, 3));
    EXPECT_EQ(w.ToBytes(), "HIJKLIJK");
}

TEST(CRevolver, SaveAndLoadFiles) {
    testing::TempDir dir;
    const std::string path = (dir / "a/b/c/ring.bin").string();
    const CRevolver r = wrappedRing();
    ASSERT_TRUE(r.SaveToFile(path)); // creates the missing folders
    EXPECT_EQ(testing::readFile(path), "HIJKL");

    CRevolver loaded;
    appendText(loaded, "previous");
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.ToBytes(), "HIJKL");

    // A failed load leaves the earlier bytes in place, so the file must be readable before they
    // are replaced.
    EXPECT_FALSE(loaded.LoadFromFile((dir / "missing").string()));
    EXPECT_EQ(loaded.ToBytes(), "HIJKL");
    EXPECT_FALSE(loaded.LoadFromFile(dir.path().string())); // a folder is not a file
    EXPECT_EQ(loaded.ToBytes(), "HIJKL");

    const CRevolver empty;
    // Saving an empty ring over the old file cuts it to nothing. Loading that file succeeds and
    // empties the ring, so count 0 does not mean failure.
    ASSERT_TRUE(empty.SaveToFile(path));
    EXPECT_EQ(testing::readFile(path), "");
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetCount(), 0);

    dir.write("blocker", "file");
    EXPECT_FALSE(r.SaveToFile((dir / "blocker/ring.bin").string())); // its folder cannot be made
}

TEST(CRevolver, WriteToReplacesOrAppends) {
    testing::TempDir dir;
    dir.write("f", "0123456789");
    const std::string path = (dir / "f").string();
    CRevolver r;
    appendText(r, "ab");

    int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The descriptor still stands at the start of the file, yet true puts the bytes after the
    // existing ten.
    EXPECT_TRUE(r.WriteTo(fd, true));
    ::close(fd);
    EXPECT_EQ(dir.read("f"), "0123456789ab");

    fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // With false the old content goes entirely; merely overwriting from the start would leave
    // ab23456789ab.
    EXPECT_TRUE(r.WriteTo(fd, false));
    ::close(fd);
    EXPECT_EQ(dir.read("f"), "ab");

    fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(r.WriteTo(fd, true)); // a failed write is not a success
    CRevolver part;
    EXPECT_TRUE(part.ReadFrom(fd, 1, -1));
    EXPECT_EQ(part.ToBytes(), "b");
    // The file holds 2 bytes. Unlike LoadFromFile, a failed ReadFrom leaves the buffer empty: the
    // b read before is gone.
    EXPECT_FALSE(part.ReadFrom(fd, 5, -1)); // offset past the end
    EXPECT_EQ(part.GetCount(), 0);
    ::close(fd);
}

} // namespace
} // namespace kq
