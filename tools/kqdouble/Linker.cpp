// Segment placement and relocation.
#include "tools/kqdouble/Linker.h"

#include "tools/kqsingle/AvrInstructions.h"
#include "tools/kqsingle/Expression.h"

#include <algorithm>
#include <cctype>

namespace kq::linker {
namespace {

// Turns placement options and object modules into one flat image. parsePlacement reads an option,
// using parseHexAddress for its bounds, and link gives every named segment a byte address, checks
// the layout, copies the bytes and then patches the relocations. Patching has to come last,
// because linkValue needs the final segment addresses and the fields are changed inside the
// finished image. Layout addresses count bytes, while relocation values that refer to a segment
// count words. Failures are returned as text, through an error parameter or the result's error
// list.
std::optional<std::uint32_t> parseHexAddress(const std::string& text) {
    // Eight hex digits fill exactly 32 bits, so the final cast loses nothing. A "0x" prefix is
    // refused, as x is no hex digit.
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        v = v * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(c))
                                                    ? c - '0'
                                                    : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return static_cast<std::uint32_t>(v);
}

// The program memory that JMP and CALL can reach: 4M words.
constexpr std::uint64_t kAddressSpace = 0x800000;

// A relocation's value once every segment is placed: numbers only, so one stack of numbers serves every
// relocation of a link without an allocation per operand.
std::optional<std::int64_t> linkValue(const assembler::Rpn& rpn,
                                      const std::vector<std::optional<std::uint64_t>>& segmentBytes,
                                      std::vector<std::int64_t>& stack, std::string& error) {
    using Op = assembler::RpnItem::Op;
    // The stack is shared between relocations, and one that failed may have left operands on it.
    stack.clear();
    for (const auto& item : rpn) {
        if (item.op == Op::Push) {
            stack.push_back(item.value);
        } else if (item.op == Op::SegmentBase) {
            const auto s = static_cast<std::size_t>(item.value);
            // The index counts within the module's own segments. An index out of range and a
            // segment without an address give the same error.
            if (item.value < 0 || s >= segmentBytes.size() || !segmentBytes[s]) {
                error = "refers to a segment that no -Z option places";
                return std::nullopt;
            }
            // Byte address to word address: a segment at byte 0x200 contributes 0x100. link starts
            // segments on even bytes, so the division is exact.
            stack.push_back(static_cast<std::int64_t>(*segmentBytes[s] / 2));
        } else if (item.op == Op::Symbol) {
            error = "Unresolved reference";
            return std::nullopt;
        } else if (assembler::isUnary(item.op)) {
            if (stack.empty()) {
                error = "Malformed expression";
                return std::nullopt;
            }
            stack.back() = assembler::applyUnary(item.op, stack.back());
        } else {
            if (stack.size() < 2) {
                error = "Malformed expression";
                return std::nullopt;
            }
            // The right operand was pushed last. The left one stays on the stack and is
            // overwritten with the result.
            const std::int64_t b = stack.back();
            stack.pop_back();
            const auto r = assembler::applyBinary(item.op, stack.back(), b);
            if (!r) {
                error = "Division by zero";
                return std::nullopt;
            }
            stack.back() = *r;
        }
    }
    // A sound expression leaves exactly one value; an empty one fails here too.
    if (stack.size() != 1) {
        error = "Malformed expression";
        return std::nullopt;
    }
    return stack.back();
}

} // namespace

// Splits an option such as "-Z(CODE)MAIN,TABS=100-1FF" into type CODE, segments MAIN and TABS,
// start 0x100 and end 0x1FF. Without a dash the end stays unset and only the address space limits
// the placement.
std::optional<Placement> parsePlacement(const std::string& option, std::string& error) {
    Placement p;
    if (option.rfind("-Z(", 0) != 0) {
        error = "bad placement " + option;
        return std::nullopt;
    }
    const auto close = option.find(')');
    const auto eq = option.find('=');
    if (close == std::string::npos || eq == std::string::npos || eq < close) {
        error = "bad placement " + option;
        return std::nullopt;
    }
    p.type = option.substr(3, close - 3);
    std::string list = option.substr(close + 1, eq - close - 1);
    std::size_t from = 0;
    // Using <= lets a trailing comma, or an empty list, produce one more empty name, which is then
    // refused.
    while (from <= list.size()) {
        const auto comma = list.find(',', from);
        const std::string name =
            list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (name.empty()) {
            error = "bad segment list in " + option;
            return std::nullopt;
        }
        // Names become upper case here, and link compares them exactly, so a module's segment is
        // matched only if its name is in capitals.
        std::string upper = name;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        p.segments.push_back(upper);
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    const std::string range = option.substr(eq + 1);
    const auto dash = range.find('-');
    const auto start = parseHexAddress(range.substr(0, dash));
    if (!start) {
        error = "bad address in " + option;
        return std::nullopt;
    }
    p.start = *start;
    if (dash != std::string::npos) {
        const auto end = parseHexAddress(range.substr(dash + 1));
        // The end is inclusive, so an end equal to the start is a valid range of one byte.
        if (!end || *end < *start) {
            error = "bad address range in " + option;
            return std::nullopt;
        }
        p.end = end;
    }
    if (p.type != "CODE") {
        error = "only CODE segments can be placed: " + option;
        return std::nullopt;
    }
    return p;
}

// Layout errors return before any image is built. Relocation errors are collected while the image
// is being patched, so a result can hold both an image and errors; callers must look at errors
// first.
LinkResult link(const std::vector<assembler::ObjectModule>& modules,
                const std::vector<Placement>& placements) {
    LinkResult result;
    // Byte address of every (module, segment).
    std::vector<std::vector<std::optional<std::uint64_t>>> base(modules.size());
    // base mirrors the modules' segment lists, and an entry without a value means not placed.
    for (std::size_t m = 0; m < modules.size(); ++m) {
        base[m].resize(modules[m].segments.size());
    }
    struct Piece {
        std::uint64_t at;
        const std::vector<std::uint8_t>* bytes;
    };
    std::vector<Piece> pieces;
    for (const auto& p : placements) {
        // Code is fetched by words: a segment must start on an even byte address.
        if (p.start % 2 != 0) {
            result.errors.push_back("Segment address " + std::to_string(p.start) +
                                    " is odd; code must start on a word boundary");
            return result;
        }
        // Each placement starts its own running address, which its segments then share in list
        // order.
        std::uint64_t at = p.start;
        for (const auto& name : p.segments) {
            bool any = false;
            // Segments of the same name from several modules are laid one after the other, in
            // module order.
            for (std::size_t m = 0; m < modules.size(); ++m) {
                for (std::size_t s = 0; s < modules[m].segments.size(); ++s) {
                    if (modules[m].segments[s].name != name) {
                        continue;
                    }
                    // Happens when a name is repeated within one list or across two placements.
                    if (base[m][s]) {
                        result.errors.push_back("Segment " + name + " is placed twice");
                        return result;
                    }
                    any = true;
                    base[m][s] = at;
                    pieces.push_back({at, &modules[m].segments[s].bytes});
                    at += modules[m].segments[s].bytes.size();
                    // Rounds up to the next word: five bytes at 0x100 end at 0x105, and the next
                    // segment starts at 0x106.
                    at += at & 1;
                }
            }
            if (!any) {
                result.errors.push_back("Segment " + name + " is not in any module");
            }
        }
        // at is one past the last used address, hence the + 1 for the inclusive end: with end
        // 0xFF, at may reach 0x100.
        if (at > kAddressSpace || (p.end && at > static_cast<std::uint64_t>(*p.end) + 1)) {
            result.errors.push_back("Segments of " + p.segments.front() + " do not fit in the given range");
        }
    }
    for (std::size_t m = 0; m < modules.size(); ++m) {
        for (std::size_t s = 0; s < modules[m].segments.size(); ++s) {
            // An empty segment (a label ahead of the first RSEG, say) needs no place unless code refers
            // to it; such a reference is reported below.
            if (!base[m][s] && !modules[m].segments[s].bytes.empty()) {
                result.errors.push_back("Segment " + modules[m].segments[s].name + " of module " +
                                        modules[m].name + " is not placed (no -Z option names it)");
            }
        }
    }
    if (!result.errors.empty()) {
        return result;
    }
    // Once sorted by address, comparing each piece with the one before it is enough to find an
    // overlap. Pieces that merely touch pass.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].at < pieces[i - 1].at + pieces[i - 1].bytes->size()) {
            result.errors.push_back("Placed segments overlap at byte address " +
                                    std::to_string(pieces[i].at));
            return result;
        }
    }
    if (pieces.empty()) {
        return result;
    }
    const std::uint64_t first = pieces.front().at;
    std::uint64_t last = first;
    for (const auto& piece : pieces) {
        last = std::max<std::uint64_t>(last, piece.at + piece.bytes->size());
    }
    result.start = static_cast<std::uint32_t>(first);
    // The image spans only the lowest to the highest placed byte, and gaps keep 0xFF. Pieces at
    // 0x100 (5 bytes) and 0x200 (16 bytes) give 0x110 bytes with start 0x100.
    result.image.assign(static_cast<std::size_t>(last - first), 0xFF);
    for (const auto& piece : pieces) {
        std::copy(piece.bytes->begin(), piece.bytes->end(),
                  result.image.begin() + static_cast<std::ptrdiff_t>(piece.at - first));
    }
    std::vector<std::int64_t> stack;
    std::string error;
    for (std::size_t m = 0; m < modules.size(); ++m) {
        for (const auto& r : modules[m].relocations) {
            if (!base[m][static_cast<std::size_t>(r.segment)]) {
                continue; // only in an unplaced empty segment, which holds no bytes to patch
            }
            const std::uint64_t segAt = *base[m][static_cast<std::size_t>(r.segment)];
            // Only this module's addresses are passed, because segment numbers in its expressions
            // are local to it.
            const auto v = linkValue(r.expression, base[m], stack, error);
            if (!v) {
                result.errors.push_back(r.where + ": " + error);
                // Going on to the next relocation reports all failing references in one link.
                continue;
            }
            const std::uint64_t at = segAt + r.offset;
            // The field's own position goes along in words, like the value: byte 0x106 is word
            // 0x83. The image pointer instead needs the byte offset from first.
            const auto pcWord = static_cast<std::int64_t>(at / 2);
            if (auto e = assembler::patchField(r.field, result.image.data() + (at - first), *v, pcWord)) {
                result.errors.push_back(r.where + ": " + *e);
            }
        }
    }
    return result;
}

} // namespace kq::linker
