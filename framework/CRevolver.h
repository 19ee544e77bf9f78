// CRevolver: the framework's growable byte buffer whose storage is used as a ring, and the
// RevolverFile, a file that holds exactly the bytes of one buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kq {

using BYTE = std::uint8_t;

// Invariant: count <= capacity, and start < capacity whenever capacity is not 0. Held byte k
// (0 <= k < count) lies at storage position start + k, or start + k - capacity past the wrap.
// Nothing here drops bytes from the head; users empty the buffer with Clear().
class CRevolver {
public:
    // Called with (destination, span start, span length, context, extra); 0 stops the walk.
    using SpanCallback = int (*)(void* destination, const BYTE* span, int length, void* context, int extra);

    CRevolver() = default;
    CRevolver(const CRevolver& other);
    CRevolver& operator=(const CRevolver& other);
    virtual ~CRevolver();

    bool Allocate(int capacity, int step);
    bool SetCapacity(int capacity);
    int GetFreeSpace() const { return capacity_ - count_; }
    bool IsValid() const;
    void Clear();

    bool ForEachSpan(void* destination, int length, int offset, void* context, int extra,
                     SpanCallback callback) const;
    bool Peek(BYTE* destination, int length, int offset) const;
    bool ReadAt(int& position, BYTE* destination, int length) const;
    BYTE GetByteAt(int offset) const;

    bool Append(const BYTE* source, int length);
    bool AppendByte(BYTE value) { return Append(&value, 1); }
    bool AppendByteArray(const std::vector<BYTE>& bytes);
    bool AppendFrom(const CRevolver& source, int offset, int length);
    bool AppendText(const std::string& text) {
        return Append(reinterpret_cast<const BYTE*>(text.data()), static_cast<int>(text.size()));
    }
    // Drops the first n bytes (copied to destination when given); 0 when fewer are held or n <= 0.
    // The start moves on, so the held bytes may then wrap around the end of the storage.
    bool Remove(int n, BYTE* destination);

    // Whole-buffer file operations on an open POSIX file descriptor or a path. A failed read or
    // write of the file is a 0 result, never a silent success.
    bool WriteTo(int fd, bool append) const;
    bool ReadFrom(int fd, int offset, int length);
    bool SaveToFile(const std::string& path) const;
    // The same; on failure `reason` says why.
    bool SaveToFile(const std::string& path, std::string& reason) const;
    bool LoadFromFile(const std::string& path);

    int GetCount() const { return count_; }
    int GetCapacity() const { return capacity_; }
    int GetStart() const { return start_; }
    int GetGrowthStep() const { return step_; }
    // The held bytes in logical order.
    std::string ToBytes() const;

private:
    std::unique_ptr<BYTE[]> storage_;
    int capacity_ = 0;
    int start_ = 0;
    int count_ = 0;
    int step_ = 256;
};

} // namespace kq
