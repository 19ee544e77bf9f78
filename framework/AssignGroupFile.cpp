// AssignGroupFile: the binary image of a named-variable store, its writer and its reader.
// Records back to back, no header and no terminator: flags byte, name, value.
#include "framework/CFxAssignGroup.h"

#include "framework/FxFormatPaddedNumber.h"
#include "framework/FxSystemUtil.h"

#include <cstdint>
#include <cstdlib>

namespace kq {

namespace {

// Turns the named variables of a store into one flat byte image and back. Writing makes two passes
// over the store under the same filters: the first adds up sizes and can refuse, the second builds
// each record from a flags byte, a key part and a value part. Reading walks the image once and
// stores what it finds through the ordinary setters, so their rules on kind and lock apply to
// loaded values too. The flags byte alone tells the reader how to take the rest of a record, so
// writer and reader must change together.
enum : BYTE {
    kFlagMoreExt = 0x80,
    kFlagIndexed = 0x40,
    kFlagFixed = 0x20,
    kFlagKind6 = 0x10,
    kFlagText = 0x08,
    kFlagLong = 0x04,
    kFixedBits = 0x03,
};

// Largest number one length byte can hold; it caps a written name and decides when a value needs
// the 4-byte length.
constexpr int kMaxShort = 255;
constexpr int kMaxExtensionBytes = 255;

// Shifts fix the byte order as low byte first, whatever the host's own order: 258 goes out as 02
// 01 00 00.
void appendLe32(CRevolver& out, std::uint32_t v) {
    const BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    out.Append(b, 4);
}

std::uint32_t le32(const BYTE* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// Stops at the first NUL or after n bytes, so the data needs no terminator of its own.
std::string upToNul(const BYTE* data, std::size_t n) {
    std::size_t len = 0;
    while (len < n && data[len] != 0)
        ++len;
    return std::string(reinterpret_cast<const char*>(data), len);
}

int valueLength(const CFxAssignValue& v) {
    return v.GetKind() == kAssignText ? static_cast<int>(v.GetText().size()) : v.GetBytes().GetCount();
}

} // namespace

bool CFxAssignKey::WriteTo(CRevolver& out, const std::string& indexText) const {
    out.Clear();
    if (!indexText.empty()) {
        // The decimal index text becomes a number, low byte first: "300" gives 2C 01.
        const unsigned index = static_cast<unsigned>(std::atoi(indexText.c_str()));
        out.AppendByte(BYTE(index));
        out.AppendByte(BYTE(index >> 8));
        return true;
    }
    if (m_name.empty())
        return false;
    // The length has to fit its single byte, so only the first 255 bytes of a longer name go out.
    const int n = m_name.size() > kMaxShort ? kMaxShort : static_cast<int>(m_name.size());
    out.AppendByte(BYTE(n));
    out.Append(reinterpret_cast<const BYTE*>(m_name.data()), n);
    return true;
}

int CFxAssignKey::GetSize(bool indexed) const {
    return indexed ? 2 : static_cast<int>(m_name.size()) + 1;
}

// Writes only length and content, or the four integer bytes; which of these it is can be learned
// only from the flags byte that WriteFlags makes.
bool CFxAssignValue::WriteTo(CRevolver& out) const {
    out.Clear();
    switch (m_kind) {
    case kAssignInt:
        appendLe32(out, static_cast<std::uint32_t>(m_integer));
        return true;
    case kAssignText:
    case kAssignBytes: {
        const int n = valueLength(*this);
        // This limit must match the one in WriteFlags: 255 bytes take the single length byte FF,
        // 256 take 00 01 00 00 and need kFlagLong in the record.
        if (n > kMaxShort)
            appendLe32(out, static_cast<std::uint32_t>(n));
        else
            out.AppendByte(BYTE(n));
        if (m_kind == kAssignText)
            return out.Append(reinterpret_cast<const BYTE*>(m_text.data()), n);
        return out.AppendFrom(*this, 0, -1);
    }
    default:
        return true;
    }
}

// Mirrors WriteTo without building bytes, so a change to the value layout belongs in both. A text
// of 300 bytes counts 304, one of 2 bytes counts 3.
int CFxAssignValue::GetSize() const {
    switch (m_kind) {
    case kAssignInt:
        return 4;
    case kAssignText:
    case kAssignBytes: {
        const int n = valueLength(*this);
        return n > kMaxShort ? n + 4 : n + 1;
    }
    default:
        return 0;
    }
}

// An empty result means the name is written out in full; a null table and a name the table lacks
// both lead there.
std::string CFxAssignVar::GetNameIndex(const AssignNameTable* table) const {
    if (!table)
        return {};
    const auto it = table->nameToIndex.find(m_name);
    return it == table->nameToIndex.end() ? std::string() : it->second;
}

// A bytes variable has no flag of its own: it is what the reader assumes when neither the fixed
// nor the text bit is set. An integer gives 0x23, a text of 300 bytes 0x0C.
void CFxAssignVar::WriteFlags(CRevolver& out, bool indexed) const {
    BYTE flags = 0;
    switch (m_kind) {
    case kAssignText:
        flags = kFlagText;
        break;
    case kAssignInt:
        flags = kFlagFixed | 0x03;
        break;
    case kAssignKind4:
        flags = kFlagFixed | 0x01;
        break;
    case kAssignKind5:
        flags = kFlagFixed;
        break;
    case kAssignKind6:
        flags = kFlagKind6;
        break;
    default:
        break;
    }
    if ((m_kind == kAssignText || m_kind == kAssignBytes) && valueLength(*this) > kMaxShort)
        flags |= kFlagLong;
    if (indexed)
        flags |= kFlagIndexed;
    out.AppendByte(flags);
}

int CFxAssignVar::GetSize(const AssignNameTable* table) const {
    return 1 + CFxAssignKey::GetSize(!GetNameIndex(table).empty()) + CFxAssignValue::GetSize();
}

// Integer 258 named "ab", without a table, becomes 23 02 61 62 02 01 00 00: flags, name length,
// name, value.
bool CFxAssignVar::WriteTo(CRevolver& out, const AssignNameTable* table) const {
    const std::string index = GetNameIndex(table);
    CRevolver key, value, record;
    if (!CFxAssignKey::WriteTo(key, index) || !CFxAssignValue::WriteTo(value))
        return false;
    WriteFlags(record, !index.empty());
    record.AppendFrom(key, 0, -1);
    record.AppendFrom(value, 0, -1);
    // The record is assembled aside and handed over last, so a refused key or value leaves the
    // caller's buffer as it was.
    out = record;
    return true;
}

// A null set does not filter, and a name in both sets is dropped. With listedBytesOnly, bytes
// variables must also be in bytesInclude, so a null bytesInclude drops them all; texts and
// integers are unaffected.
bool CFxAssignGroup::passes(const CFxAssignVar& var, const NameSet* include, const NameSet* exclude,
                            bool listedBytesOnly, const NameSet* bytesInclude) const {
    const std::string& name = var.GetName();
    if (include && !include->count(name))
        return false;
    if (exclude && exclude->count(name))
        return false;
    if (listedBytesOnly && var.GetKind() == kAssignBytes && !(bytesInclude && bytesInclude->count(name)))
        return false;
    return true;
}

int CFxAssignGroup::GetSerializedSize(const AssignNameTable* table, const NameSet* include,
                                      const NameSet* exclude, bool listedBytesOnly,
                                      const NameSet* bytesInclude) const {
    // Summed in 64 bits so that the check against the int range at the end sees the true total.
    std::int64_t size = 0;
    for (const auto& [name, var] : m_vars) {
        if (!passes(*var, include, exclude, listedBytesOnly, bytesInclude))
            continue;
        // Tested after the filters: an unnamed variable refuses the whole image only if it would
        // have been written.
        if (name.empty())
            return -1;
        size += var->GetSize(table);
    }
    return size > INT32_MAX ? -1 : static_cast<int>(size);
}

bool CFxAssignGroup::ToRevolver(CRevolver& out, const AssignNameTable* table, const NameSet* include,
                                bool sorted, const NameSet* exclude, bool listedBytesOnly,
                                const NameSet* bytesInclude) const {
    // Runs before the output is cleared, so a refusal keeps the caller's old content.
    const int size = GetSerializedSize(table, include, exclude, listedBytesOnly, bytesInclude);
    if (size < 0)
        return false;
    out.Clear();
    if (size > 0)
        out.Allocate(size, 0);
    // The map's order is undefined; sorting the names makes the record order repeatable.
    StringArray order = GetNames();
    if (sorted)
        FxSortStrings(&order, true, false);
    CRevolver record;
    for (const auto& name : order) {
        const CFxAssignVar& var = *m_vars.at(name);
        if (!passes(var, include, exclude, listedBytesOnly, bytesInclude))
            continue;
        if (var.WriteTo(record, table))
            out.AppendFrom(record, 0, -1);
    }
    return true;
}

// Parses in place with a running position; every read is bounds-checked against the image, so a
// short or corrupt image ends the parse with the result the format gives that spot, never a read
// past the bytes. Variables stored before that spot stay. `whole` turns every image that ends
// inside a record into a failure as well.
bool CFxAssignGroup::parseImage(const std::string& image, const AssignNameTable* table, bool whole) {
    // The result for an image that ends inside a record, at the spots that tolerate it: success
    // normally, failure when `whole` is set. Other spots return false in both modes.
    const bool cutShort = !whole;
    const BYTE* data = reinterpret_cast<const BYTE*>(image.data());
    const std::size_t size = image.size();
    std::size_t pos = 0;
    // Cannot wrap below zero, because pos moves forward only after a check that the bytes are
    // there.
    auto left = [&] { return size - pos; };

    while (true) {
        // The one regular end, at a record boundary; an empty image therefore succeeds and stores
        // nothing.
        if (left() < 1)
            return true;
        const BYTE flags = data[pos++];
        BYTE last = flags;

        std::string name;
        if (flags & kFlagIndexed) {
            if (!table)
                return false;
            if (left() < 2)
                return cutShort;
            const int index = data[pos] | data[pos + 1] << 8;
            pos += 2;
            const auto it = table->indexToName.find(FxFormatPaddedNumber(index, 10, -1));
            if (it == table->indexToName.end())
                return false;
            name = it->second;
        } else {
            if (left() < 1)
                return cutShort;
            const std::size_t n = data[pos++];
            if (left() < n)
                return cutShort;
            // A NUL inside the counted bytes ends the name early, yet the position still moves by
            // the full count to stay in step with the record.
            name = upToNul(data + pos, n);
            pos += n;
        }
        // Catches a zero length, a name that starts with NUL and an index mapped to an empty name.
        if (name.empty())
            return false;

        // Skips extension bytes between name and value; each one's top bit says whether another
        // follows. With flags 0x88 and then 80 01, both bytes are passed over and the value starts
        // after 01. Only the first flags byte describes the value.
        for (int extension = 0; last & kFlagMoreExt; ++extension) {
            if (extension >= kMaxExtensionBytes || left() < 1)
                return false;
            last = data[pos++];
        }

        if (flags & kFlagFixed) {
            switch (flags & kFixedBits) {
            case 0x03:
                if (left() < 4)
                    return false;
                SetInt(name, static_cast<int>(le32(data + pos)));
                pos += 4;
                break;
            case 0x02:
                return false;
            default:
                break; // kinds 4 and 5: a name without a value, skipped
            }
            continue;
        }

        std::uint64_t length = 0;
        if (flags & kFlagLong) {
            if (left() < 4)
                return cutShort;
            length = le32(data + pos);
            pos += 4;
        } else {
            if (left() < 1)
                return cutShort;
            length = data[pos++];
        }
        if (flags & kFlagText) {
            if (left() < length)
                return cutShort;
            SetString(name, upToNul(data + pos, static_cast<std::size_t>(length)));
        } else {
            // Unlike a text, a bytes value that is cut short fails in both modes.
            if (left() < length)
                return false;
            CRevolver bytes;
            bytes.Append(data + pos, static_cast<int>(length));
            // If a name occurs twice with the same kind, the later record wins, unless the store
            // is locked.
            SetRevolver(name, bytes);
        }
        pos += static_cast<std::size_t>(length);
    }
}

bool CFxAssignGroup::FromRevolver(const CRevolver& in, const AssignNameTable* table, bool merge) {
    // The image may be a bytes variable of this very store; parse a copy so that storing values
    // cannot pull the bytes from under the reader.
    const std::string image = in.ToBytes();
    // The old variables go before parsing starts, so a failed parse leaves only the records read
    // up to that spot.
    if (!merge)
        RemoveAll();
    return parseImage(image, table, false);
}

bool CFxAssignGroup::SaveToFile(const std::string& path) const {
    std::string reason;
    return SaveToFile(path, reason);
}

bool CFxAssignGroup::SaveToFile(const std::string& path, std::string& reason) const {
    CRevolver image;
    // Written with the defaults: no filters, names in full and in the store's own order.
    if (!ToRevolver(image)) {
        reason = "The variables cannot be written as an image.";
        return false;
    }
    return image.SaveToFile(path, reason);
}

bool CFxAssignGroup::LoadFromFile(const std::string& path, bool merge) {
    CRevolver image;
    if (!image.LoadFromFile(path))
        return false;
    // A file cut short (a crash while writing, a full disk) must not cost the user the values
    // held now: it is checked whole before the store is touched.
    CFxAssignGroup probe;
    // The trial parse has no name table, so a file with indexed names is refused here, as is one
    // that ends inside a record.
    if (!probe.parseImage(image.ToBytes(), nullptr, true))
        return false;
    // With merge, variables the file does not mention stay; without it they are dropped.
    return FromRevolver(image, nullptr, merge);
}

} // namespace kq
