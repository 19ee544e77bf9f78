// The byte ring buffer and its whole-buffer files.
#include "framework/CRevolver.h"

#include "platform/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kq {

namespace {

// Keeps bytes in a circular array that grows on demand, and moves them to and from files. Reads go
// through ForEachSpan, which hands the wanted range to a callback as one contiguous span or,
// across the wrap, as two; copySpan copies them out and appendSpan feeds them to another buffer.
// Bytes enter through Append, which calls SetCapacity when space runs out; that unrolls the ring,
// so the oldest byte is back at position 0. Saving flattens the ring into one block first, and
// loading replaces the held bytes.
int copySpan(void* destination, const BYTE* span, int length, void*, int) {
    std::memcpy(destination, span, static_cast<std::size_t>(length));
    return 1;
}

int appendSpan(void*, const BYTE* span, int length, void* context, int) {
    return static_cast<CRevolver*>(context)->Append(span, length) ? 1 : 0;
}

bool writeAll(int fd, const BYTE* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from the first byte not yet
        // taken.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Copies the held bytes but not the capacity or the step: 300 bytes in one span grow the new
// buffer by two steps of 256, to 512.
CRevolver::CRevolver(const CRevolver& other) {
    AppendFrom(other, 0, -1);
}

CRevolver& CRevolver::operator=(const CRevolver& other) {
    if (this == &other)
        return *this;
    Clear();
    AppendFrom(other, 0, -1);
    return *this;
}

CRevolver::~CRevolver() {
    Clear();
}

bool CRevolver::Allocate(int capacity, int step) {
    if (capacity <= 0)
        return false;
    storage_ = std::make_unique<BYTE[]>(static_cast<std::size_t>(capacity));
    capacity_ = capacity;
    start_ = 0;
    count_ = 0;
    step_ = step != 0 ? step : capacity / 4;
    if (step_ < 1)
        step_ = 1;
    return true;
}

// Refuses a capacity equal to the count as well as a smaller one. The held bytes are saved first
// because Allocate discards the storage.
bool CRevolver::SetCapacity(int capacity) {
    if (capacity <= count_)
        return false;
    std::unique_ptr<BYTE[]> held;
    const int n = count_;
    if (n > 0) {
        held = std::make_unique<BYTE[]>(static_cast<std::size_t>(n));
        Peek(held.get(), n, 0);
    }
    Allocate(capacity, 0);
    Append(held.get(), n);
    return true;
}

bool CRevolver::IsValid() const {
    if (count_ < 0 || capacity_ < 0 || start_ < 0 || count_ > capacity_)
        return false;
    return capacity_ == 0 || start_ < capacity_;
}

// The growth step survives, so the next Append grows the empty buffer by it.
void CRevolver::Clear() {
    storage_.reset();
    capacity_ = 0;
    start_ = 0;
    count_ = 0;
}

bool CRevolver::ForEachSpan(void* destination, int length, int offset, void* context, int extra,
                            SpanCallback callback) const {
    if (!IsValid() || length < 0 || offset < 0 || static_cast<std::int64_t>(offset) + length > count_)
        return false;
    if (length == 0)
        return true;
    const std::int64_t first = static_cast<std::int64_t>(start_) + offset;
    // With capacity 8, start 6 and count 5, offset 1 and length 3 give first = 7: one byte from
    // position 7, then two from position 0. Offset 3 and length 2 give first = 9, past the wrap,
    // so one span from position 1.
    if (start_ + count_ <= capacity_ || first + length <= capacity_)
        return callback(destination, storage_.get() + first, length, context, extra) != 0;
    if (first >= capacity_)
        return callback(destination, storage_.get() + (first - capacity_), length, context, extra) != 0;
    const int head = capacity_ - static_cast<int>(first);
    if (!callback(destination, storage_.get() + first, head, context, extra))
        return false;
    // appendSpan's walk passes no destination, so null must stay null rather than be advanced.
    void* rest = destination ? static_cast<BYTE*>(destination) + head : nullptr;
    return callback(rest, storage_.get(), length - head, context, extra) != 0;
}

// A length of -1 means the full count, not the rest after offset, so it succeeds only with offset
// 0.
bool CRevolver::Peek(BYTE* destination, int length, int offset) const {
    if (length == -1)
        length = count_;
    return ForEachSpan(destination, length, offset, nullptr, 0, copySpan);
}

bool CRevolver::ReadAt(int& position, BYTE* destination, int length) const {
    if (!Peek(destination, length, position))
        return false;
    position += length;
    return true;
}

// An offset outside the held bytes gives 0, which looks the same as a held zero byte.
BYTE CRevolver::GetByteAt(int offset) const {
    BYTE b = 0;
    if (offset < 0 || offset >= count_ || !Peek(&b, 1, offset))
        return 0;
    return b;
}

bool CRevolver::Append(const BYTE* source, int length) {
    if (!IsValid() || length < 0)
        return false;
    if (length == 0)
        return true;
    if (length > capacity_ - count_) {
        // Whole growth steps; the step then becomes a quarter of the new capacity.
        const std::int64_t needed = static_cast<std::int64_t>(count_) + length - capacity_;
        // Rounds up to whole steps: count 10, capacity 256, step 64 and length 300 lack 54 bytes,
        // so one step gives 320.
        const std::int64_t steps = (needed + step_ - 1) / step_;
        const std::int64_t newCapacity = capacity_ + steps * step_;
        if (newCapacity > INT_MAX)
            return false;
        // The source may lie in our own storage, which growth replaces.
        const BYTE* base = storage_.get();
        if (base && source >= base && source < base + capacity_) {
            std::vector<BYTE> copy(source, source + length);
            return SetCapacity(static_cast<int>(newCapacity)) && Append(copy.data(), length);
        }
        if (!SetCapacity(static_cast<int>(newCapacity)))
            return false;
    }
    // w can exceed the capacity when the held bytes already wrap; the free space is then one gap
    // before start_.
    const std::int64_t w = static_cast<std::int64_t>(start_) + count_;
    BYTE* data = storage_.get();
    if (w + length <= capacity_) {
        std::memcpy(data + w, source, static_cast<std::size_t>(length));
    } else if (w <= capacity_) {
        // With capacity 8 and w = 6, four bytes split into two at the end and two at position 0.
        // When w equals the capacity, head is 0 and all go to the front.
        const int head = capacity_ - static_cast<int>(w);
        std::memcpy(data + w, source, static_cast<std::size_t>(head));
        std::memcpy(data, source + head, static_cast<std::size_t>(length - head));
    } else {
        std::memcpy(data + (w - capacity_), source, static_cast<std::size_t>(length));
    }
    count_ += length;
    return true;
}

// On failure, the bytes before the refused one stay appended.
bool CRevolver::AppendByteArray(const std::vector<BYTE>& bytes) {
    for (BYTE b : bytes)
        if (!AppendByte(b))
            return false;
    return true;
}

bool CRevolver::AppendFrom(const CRevolver& source, int offset, int length) {
    if (&source == this) {
        // Appending grows the storage that the walk reads; work from a copy instead.
        const CRevolver copy(source);
        return AppendFrom(copy, offset, length);
    }
    if (length == -1)
        length = source.count_ - offset;
    // An offset beyond the count makes the length negative here, which ForEachSpan refuses.
    return source.ForEachSpan(nullptr, length, offset, this, 0, appendSpan);
}

bool CRevolver::Remove(int n, BYTE* destination) {
    if (!IsValid() || n <= 0 || n > count_)
        return false;
    if (destination && !Peek(destination, n, 0))
        return false;
    // The checks on n imply held bytes, so the divisor is not 0. Start 6 with 5 removed from
    // capacity 8 gives 3.
    start_ = static_cast<int>((static_cast<std::int64_t>(start_) + n) % capacity_);
    count_ -= n;
    return true;
}

std::string CRevolver::ToBytes() const {
    std::string bytes(static_cast<std::size_t>(count_), '\0');
    if (count_ > 0)
        Peek(reinterpret_cast<BYTE*>(bytes.data()), count_, 0);
    return bytes;
}

bool CRevolver::WriteTo(int fd, bool append) const {
    if (!append) {
        // ftruncate does not move the file offset; without the seek, writing would resume at the
        // old offset and leave a gap of zeros.
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0)
            return false;
    }
    const std::string bytes = ToBytes();
    if (append && ::lseek(fd, 0, SEEK_END) < 0)
        return false;
    return writeAll(fd, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

bool CRevolver::ReadFrom(int fd, int offset, int length) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    if (length == -1)
        length = static_cast<std::int64_t>(st.st_size) - offset > INT_MAX
                     ? -2
                     : static_cast<int>(st.st_size - offset);
    // From here on the old contents are lost, even if the read fails; only a failed fstat keeps
    // them.
    Clear();
    // An offset past the end, or a file too large for one buffer, gives nothing to read.
    if (offset < 0 || length < 0)
        return false;
    std::vector<BYTE> block(static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < block.size()) {
        // pread leaves the descriptor's own offset alone. Reaching the end of the file early is no
        // failure: the bytes got so far are appended.
        const ssize_t n =
            ::pread(fd, block.data() + got, block.size() - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return Append(block.data(), static_cast<int>(got));
}

bool CRevolver::SaveToFile(const std::string& path) const {
    std::string reason;
    return SaveToFile(path, reason);
}

bool CRevolver::SaveToFile(const std::string& path, std::string& reason) const {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // An error from creating the folders is not returned; the result and the reason come from this
    // write.
    return platform::writeFileAtomic(target, ToBytes(), reason);
}

bool CRevolver::LoadFromFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Opening a directory read-only can succeed, so it is refused here, before ReadFrom clears the
    // buffer.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const bool ok = ReadFrom(fd, 0, -1);
    ::close(fd);
    return ok;
}

} // namespace kq
