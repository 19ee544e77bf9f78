// Writing and reading the relocatable object file.
#include "tools/kqsingle/ObjectFile.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kq::assembler {
namespace {

const char kHex[] = "0123456789ABCDEF";

std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

template <typename T> bool toNumber(std::string_view s, T& out) {
    if (s.empty()) {
        return false;
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The largest segment the linker will accept: the whole 22-bit word address space.
constexpr std::uint64_t kMaxSegmentBytes = 0x800000;

} // namespace

std::string writeObjectText(const ObjectModule& module) {
    std::string out;
    std::size_t estimate = 64 + module.relocations.size() * 80;
    for (const auto& seg : module.segments) {
        estimate += 64 + seg.bytes.size() * 2 + seg.bytes.size() / 32 * 24;
    }
    out.reserve(estimate);
    out += "KQOBJ 1\nMODULE " + (module.name.empty() ? std::string("NONAME") : module.name) + "\n";
    for (std::size_t n = 0; n < module.segments.size(); ++n) {
        const auto& seg = module.segments[n];
        out +=
            "SEGMENT " + std::to_string(n) + " " + seg.name + " " + std::to_string(seg.bytes.size()) + "\n";
    }
    for (std::size_t n = 0; n < module.segments.size(); ++n) {
        const auto& bytes = module.segments[n].bytes;
        const std::string head = "BYTES " + std::to_string(n) + " ";
        for (std::size_t off = 0; off < bytes.size(); off += 32) {
            out += head;
            out += std::to_string(off);
            out += ' ';
            const std::size_t end = std::min(bytes.size(), off + 32);
            const std::size_t at = out.size();
            out.resize(at + (end - off) * 2);
            char* p = out.data() + at;
            for (std::size_t i = off; i < end; ++i) {
                *p++ = kHex[bytes[i] >> 4];
                *p++ = kHex[bytes[i] & 15];
            }
            out += '\n';
        }
    }
    for (const auto& r : module.relocations) {
        out += "RELOC " + std::to_string(r.segment) + " " + std::to_string(r.offset) + " " +
               fieldName(r.field) + " " + std::to_string(r.expression.size());
        for (const auto& item : r.expression) {
            out += ' ';
            if (item.op == RpnItem::Op::Push) {
                out += "#" + std::to_string(item.value);
            } else if (item.op == RpnItem::Op::SegmentBase) {
                out += "S" + std::to_string(item.value);
            } else {
                out += rpnOpName(item.op);
            }
        }
        std::string where = r.where;
        for (char& c : where) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        out += " @ " + where + "\n";
    }
    out += "END\n";
    return out;
}

std::optional<ObjectModule> readObjectText(const std::string& text, std::string& error) {
    ObjectModule module;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawEnd = false;
    auto bad = [&](const std::string& what) {
        error = "Bad object file, line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (sawEnd) {
            if (!line.empty()) {
                return bad("text after END");
            }
            continue;
        }
        const auto f = splitBlanks(line);
        if (lineNo == 1) {
            if (f.size() != 2 || f[0] != "KQOBJ" || f[1] != "1") {
                return bad("not a kqsingle object file");
            }
            continue;
        }
        if (f.empty()) {
            continue;
        }
        if (f[0] == "MODULE" && f.size() >= 2) {
            module.name = line.substr(7); // the rest of the line: a name may hold a blank
        } else if (f[0] == "SEGMENT" && f.size() == 4) {
            std::size_t n = 0;
            std::uint64_t size = 0;
            if (!toNumber(f[1], n) || n != module.segments.size() || !toNumber(f[3], size) ||
                size > kMaxSegmentBytes) {
                return bad("segment record");
            }
            module.segments.push_back({std::string(f[2]), std::vector<std::uint8_t>(size, 0)});
        } else if (f[0] == "BYTES" && f.size() == 4) {
            std::size_t n = 0;
            std::size_t off = 0;
            if (!toNumber(f[1], n) || n >= module.segments.size() || !toNumber(f[2], off) ||
                f[3].size() % 2 != 0) {
                return bad("bytes record");
            }
            auto& bytes = module.segments[n].bytes;
            const std::size_t count = f[3].size() / 2;
            if (off > bytes.size() || count > bytes.size() - off) {
                return bad("bytes outside the segment");
            }
            for (std::size_t i = 0; i < count; ++i) {
                const int hi = hexDigit(f[3][2 * i]);
                const int lo = hexDigit(f[3][2 * i + 1]);
                if (hi < 0 || lo < 0) {
                    return bad("bytes record");
                }
                bytes[off + i] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
        } else if (f[0] == "RELOC" && f.size() >= 7) {
            Relocation r;
            std::size_t count = 0;
            const auto field = fieldFromName(f[3]);
            // The count is checked against the fields there are, so that no count can wrap the test.
            if (!toNumber(f[1], r.segment) || r.segment < 0 ||
                static_cast<std::size_t>(r.segment) >= module.segments.size() || !toNumber(f[2], r.offset) ||
                !field || !toNumber(f[4], count) || count > f.size() - 6 || f[5 + count] != "@") {
                return bad("relocation record");
            }
            r.field = *field;
            const auto segSize = module.segments[static_cast<std::size_t>(r.segment)].bytes.size();
            if (r.offset > segSize || static_cast<std::size_t>(fieldBytes(r.field)) > segSize - r.offset) {
                return bad("relocation outside the segment");
            }
            for (std::size_t i = 0; i < count; ++i) {
                const auto item = f[5 + i];
                if (item.size() > 1 && item[0] == '#') {
                    std::int64_t v = 0;
                    if (!toNumber(item.substr(1), v)) {
                        return bad("relocation number");
                    }
                    r.expression.push_back({RpnItem::Op::Push, v});
                } else if (item.size() > 1 && item[0] == 'S') {
                    std::int64_t v = 0;
                    if (!toNumber(item.substr(1), v) || v < 0 ||
                        static_cast<std::size_t>(v) >= module.segments.size()) {
                        return bad("relocation segment");
                    }
                    r.expression.push_back({RpnItem::Op::SegmentBase, v});
                } else {
                    const auto op = rpnOpFromName(item);
                    if (!op || *op == RpnItem::Op::Push || *op == RpnItem::Op::SegmentBase ||
                        *op == RpnItem::Op::Symbol) {
                        return bad("relocation operator");
                    }
                    r.expression.push_back({*op, 0});
                }
            }
            const std::size_t at = line.find(" @ ");
            r.where = at == std::string::npos ? std::string() : line.substr(at + 3);
            module.relocations.push_back(std::move(r));
        } else if (f[0] == "END" && f.size() == 1) {
            sawEnd = true;
        } else {
            return bad("unknown record");
        }
    }
    if (lineNo == 0) {
        error = "Bad object file: empty";
        return std::nullopt;
    }
    if (!sawEnd) {
        return bad("missing END (file cut short)");
    }
    return module;
}

} // namespace kq::assembler
