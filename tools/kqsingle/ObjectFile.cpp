// Writing and reading the relocatable object file.
#include "tools/kqsingle/ObjectFile.h"

#include <cstring>

namespace kq::assembler {
namespace {

// Turns an ObjectModule into the bytes of a relocatable object file and back. writeObject passes
// the fields through Writer in a fixed order and readObject takes them through Reader in that same
// order, so a change to one must be matched in the other. Validation happens on reading: sizes,
// segment numbers, field and operator numbers are checked before they are used, and the first
// failure ends the parse with a message.
constexpr std::string_view kMagic("KQOBJ 2\n", 8);
constexpr std::string_view kEndMark("KQEND\n", 6);

// The largest segment the linker will accept: the whole 22-bit word address space.
constexpr std::uint64_t kMaxSegmentBytes = 0x800000;

// Upper bounds for the numbers readObject accepts before it casts them to the enums. An enumerator
// added after these must become the new bound, or files that use it are refused.
constexpr auto kLastField = static_cast<std::uint8_t>(Field::Data16);
constexpr auto kLastOp = static_cast<std::uint8_t>(RpnItem::Op::Byte3);

class Writer {
public:
    explicit Writer(std::size_t estimate) { out_.reserve(estimate); }
    void raw(std::string_view bytes) { out_.append(bytes); }
    void u8(std::uint8_t v) { out_ += static_cast<char>(v); }
    // Shifting bytes out keeps the format little-endian on every host: 0x1234 becomes 34 12 00 00.
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
    // The value is shifted as unsigned so that negative numbers keep their two's complement bits:
    // -2 is written as FE and seven FF bytes.
    void i64(std::int64_t value) {
        const auto v = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }
    void str(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        raw(s);
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Every read checks what is left before it takes anything, and a count is compared with the bytes left
// by division, so that no count, however large, can wrap a bound.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::size_t left() const { return in_.size() - at_; }
    // Hands out a view into the input, not a copy, so whatever must outlive the input has to be
    // copied by the caller, as str does. On failure the position stays where it was.
    bool raw(std::size_t n, std::string_view& out) {
        if (n > left()) {
            return false;
        }
        out = in_.substr(at_, n);
        at_ += n;
        return true;
    }
    bool u8(std::uint8_t& v) {
        if (left() < 1) {
            return false;
        }
        v = static_cast<std::uint8_t>(in_[at_++]);
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (left() < 4) {
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast to uint8_t comes first because char may be signed: a byte of 0x80 would
            // otherwise widen to 0xFFFFFF80 and spoil the higher bytes.
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
        }
        return true;
    }
    bool i64(std::int64_t& value) {
        if (left() < 8) {
            return false;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
        }
        value = static_cast<std::int64_t>(v);
        return true;
    }
    bool str(std::string& s) {
        std::uint32_t n = 0;
        std::string_view bytes;
        if (!u32(n) || !raw(n, bytes)) {
            return false;
        }
        s.assign(bytes);
        return true;
    }
    // A count of records each at least `minBytes` long that the rest of the input could hold.
    bool count(std::uint32_t& n, std::size_t minBytes) { return u32(n) && n <= left() / minBytes; }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

} // namespace

std::string writeObject(const ObjectModule& module) {
    // Only a reservation to avoid repeated growth; the output is still right when the guess is too
    // small.
    std::size_t estimate = 64 + module.name.size() + module.relocations.size() * 64;
    for (const auto& seg : module.segments) {
        estimate += 16 + seg.name.size() + seg.bytes.size();
    }
    Writer w(estimate);
    w.raw(kMagic);
    // An unnamed module therefore reads back with the name NONAME.
    w.str(module.name.empty() ? std::string_view("NONAME") : std::string_view(module.name));
    w.u32(static_cast<std::uint32_t>(module.segments.size()));
    for (const auto& seg : module.segments) {
        w.str(seg.name);
        w.u32(static_cast<std::uint32_t>(seg.bytes.size()));
        w.raw(std::string_view(reinterpret_cast<const char*>(seg.bytes.data()), seg.bytes.size()));
    }
    w.u32(static_cast<std::uint32_t>(module.relocations.size()));
    for (const auto& r : module.relocations) {
        w.u32(static_cast<std::uint32_t>(r.segment));
        w.u32(r.offset);
        w.u8(static_cast<std::uint8_t>(r.field));
        w.u32(static_cast<std::uint32_t>(r.expression.size()));
        for (const auto& item : r.expression) {
            w.u8(static_cast<std::uint8_t>(item.op));
            // Other operators take a single byte, so segment base, number, Add occupies 9 + 9 + 1
            // = 19 bytes. readObject makes the same test; if the two disagreed, everything after
            // the item would be misread.
            if (item.op == RpnItem::Op::Push || item.op == RpnItem::Op::SegmentBase) {
                w.i64(item.value);
            }
        }
        w.str(r.where);
    }
    w.raw(kEndMark);
    return w.take();
}

std::optional<ObjectModule> readObject(std::string_view bytes, std::string& error) {
    // Stores the message and returns nullopt, so each failed check below can leave in one
    // statement.
    auto bad = [&](const std::string& what) {
        error = "Bad object file: " + what;
        return std::nullopt;
    };
    if (bytes.empty()) {
        return bad("empty");
    }
    Reader in(bytes);
    std::string_view magic;
    if (!in.raw(kMagic.size(), magic) || magic != kMagic) {
        return bad("not a kqsingle object file");
    }
    ObjectModule module;
    std::uint32_t segments = 0;
    // The least a segment can take is 8 bytes: a 4-byte name length and a 4-byte size. With 80
    // bytes left, a count above 10 fails here, before resize allocates anything for it.
    if (!in.str(module.name) || !in.count(segments, 8)) {
        return bad("module record (file cut short)");
    }
    module.segments.resize(segments);
    for (auto& seg : module.segments) {
        std::uint32_t size = 0;
        std::string_view data;
        if (!in.str(seg.name) || !in.u32(size) || size > kMaxSegmentBytes || !in.raw(size, data)) {
            return bad("segment record");
        }
        seg.bytes.assign(data.begin(), data.end());
    }
    std::uint32_t relocations = 0;
    // 17 is the shortest relocation: segment 4, offset 4, field 1, item count 4, and the length of
    // the place text 4.
    if (!in.count(relocations, 17)) {
        return bad("relocation count");
    }
    module.relocations.resize(relocations);
    for (auto& r : module.relocations) {
        std::uint32_t segment = 0;
        std::uint8_t field = 0;
        std::uint32_t items = 0;
        // The segment number is compared while still unsigned, so a -1 written as 0xFFFFFFFF is
        // refused before the cast to int and the indexing below. An item needs at least its
        // operator byte, hence the minimum of 1.
        if (!in.u32(segment) || segment >= module.segments.size() || !in.u32(r.offset) || !in.u8(field) ||
            field > kLastField || !in.count(items, 1)) {
            return bad("relocation record");
        }
        r.segment = static_cast<int>(segment);
        r.field = static_cast<Field>(field);
        const auto segSize = module.segments[segment].bytes.size();
        // The offset is tested first so that the subtraction cannot wrap. In a 10-byte segment at
        // offset 8, a 2-byte field fits and a 4-byte one is refused.
        if (r.offset > segSize || static_cast<std::size_t>(fieldBytes(r.field)) > segSize - r.offset) {
            return bad("relocation outside the segment");
        }
        r.expression.resize(items);
        for (auto& item : r.expression) {
            std::uint8_t op = 0;
            // Symbol lies within the valid range but needs the assembler's symbol numbers, which
            // the file does not carry.
            if (!in.u8(op) || op > kLastOp || op == static_cast<std::uint8_t>(RpnItem::Op::Symbol)) {
                return bad("relocation operator");
            }
            item.op = static_cast<RpnItem::Op>(op);
            if (item.op == RpnItem::Op::Push || item.op == RpnItem::Op::SegmentBase) {
                if (!in.i64(item.value)) {
                    return bad("relocation number");
                }
                // The sign is tested before the unsigned comparison with the segment count. A Push
                // value may be any 64-bit number.
                if (item.op == RpnItem::Op::SegmentBase &&
                    (item.value < 0 || static_cast<std::uint64_t>(item.value) >= module.segments.size())) {
                    return bad("relocation segment");
                }
            }
        }
        if (!in.str(r.where)) {
            return bad("relocation record");
        }
    }
    std::string_view end;
    if (!in.raw(kEndMark.size(), end) || end != kEndMark) {
        return bad("missing end mark (file cut short)");
    }
    // The end mark must be the last thing in the input, so two objects joined together are
    // refused.
    if (in.left() != 0) {
        return bad("bytes after the end mark");
    }
    return module;
}

} // namespace kq::assembler
