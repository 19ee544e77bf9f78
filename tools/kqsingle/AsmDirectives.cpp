// Directives and conditionals: segments, places, data, names given values, IF/ELSEIF/ELSE/ENDIF.
#include "tools/kqsingle/AssemblerCore.h"

#include <algorithm>

namespace kq::assembler::detail {

// Carries out the statements that are not instructions: conditionals decide which lines count, and
// directives move the current place, lay down data or give names values. Both dispatch on op_,
// compared in upper case, so it must be set before the call. Open conditions live on the conds_
// stack, which macro calls share. Expressions that steer layout or control flow are evaluated with
// allowForward_ off, because their value is needed at once, while DB and DW items may stay open
// and be filled in later by a fix-up.
void Assembler::conditional(std::string_view operands) {
    if (op_ == std::string_view("IF")) {
        // Inside a skipped region the condition is not evaluated, so its names may be undefined
        // there. An entry is pushed all the same, so that the matching ENDIF has something to
        // close.
        const bool parent = active();
        const bool v = parent && condition(operands);
        conds_.push_back({parent, v, v, false});
        return;
    }
    // Entries at or below the floor cannot be flipped or closed from here. With a floor of 0 this
    // also catches an empty stack, on which back() would be undefined.
    if (conds_.size() <= currentCondFloor()) {
        error(op_ + " without IF");
        return;
    }
    Condition& c = conds_.back();
    if (op_ == std::string_view("ENDIF")) {
        conds_.pop_back();
    } else if (c.sawElse) {
        error(op_ + " after ELSE");
    } else if (op_ == std::string_view("ELSE")) {
        c.sawElse = true;
        // ELSE runs only if no earlier branch did. With IF 0, ELSEIF 1, ELSE: the IF leaves taken
        // false, the ELSEIF sets it, and so the ELSE stays inactive.
        c.active = c.parentActive && !c.taken;
        c.taken = true;
    } else { // ELSEIF
        // Once a branch was taken, later ELSEIF expressions are not evaluated at all, so an error
        // in them goes unreported.
        c.active = false;
        if (c.parentActive && !c.taken) {
            c.active = condition(operands);
            c.taken = c.active;
        }
    }
}

bool Assembler::condition(std::string_view text) {
    std::string code(text);
    if (!defines_.empty()) {
        std::string out;
        if (substituteDefines(text, out, 0)) {
            code = out;
        }
    }
    // Tested after the substitution, because a #define with empty text can leave an IF with
    // nothing to evaluate.
    if (trim(code).empty()) {
        error("Missing condition");
        return false;
    }
    std::string err;
    allowForward_ = false;
    auto r = evaluateExpression(code, *this, err);
    if (!r) {
        error(err);
        return false;
    }
    if (r->isString) {
        error("A string is not a condition");
        return false;
    }
    // The linker decides where a segment lies, so an address has no number yet that could choose a
    // branch.
    if (!r->value.isAbsolute()) {
        error("A condition must not depend on a code address");
        return false;
    }
    return r->value.number != 0;
}

// Gives a name a value that must be known now. A Variable may be set again, and since the
// expression is evaluated before the symbol is written, N set to N+1 reads the old N. A Fixed name
// or a label refuses a second definition, even with the same value.
void Assembler::defineValue(std::string_view name, std::string_view expr, bool fixed) {
    if (!validName(name)) {
        return;
    }
    std::string err;
    allowForward_ = false;
    auto r = evaluateExpression(expr, *this, err);
    if (!r) {
        error(err);
        return;
    }
    if (r->isString) {
        error("A string is not a value");
        return;
    }
    // A leftover expression means that something in it is still open. A plain address in a segment
    // passes, and its segment is stored with the symbol below.
    if (!r->value.rpn.empty()) {
        error("Value cannot be computed here: " + std::string(expr));
        return;
    }
    Symbol& s = symbols_[symbolId(upper(name), name)];
    if (s.kind == Symbol::Kind::Label || s.kind == Symbol::Kind::Fixed ||
        (s.kind == Symbol::Kind::Variable && fixed)) {
        error("Symbol already defined: " + std::string(name));
        return;
    }
    s.kind = fixed ? Symbol::Kind::Fixed : Symbol::Kind::Variable;
    s.value = r->value.number;
    s.segment = r->value.segment;
}

void Assembler::directive(std::string_view operands) {
    const std::string& op = op_;
    if (op == std::string_view("NAME") || op == std::string_view("MODULE")) {
        const std::string_view name = trim(operands);
        if (std::any_of(name.begin(), name.end(), [](char c) { return isBlank(c); })) {
            error("Module name must be one word: " + std::string(name));
            return;
        }
        moduleName_ = std::string(name);
    } else if (op == std::string_view("END")) {
        ended_ = true;
    } else if (op == std::string_view("ENDMOD") || op == std::string_view("COL") ||
               op == std::string_view("PAGSIZ") || op == std::string_view("PAGE") ||
               op == std::string_view("TITL") || op == std::string_view("STITL") || op.rfind("LST", 0) == 0) {
        // listing layout: the listing keeps whole lines so that no marker at a line's end is lost
    } else if (op == std::string_view("RSEG")) {
        std::string_view name = trim(operands);
        // Only the name before the first ":", "(" or space counts: "FLASH:CODE(1)" selects FLASH.
        const std::size_t cut = name.find_first_of(":( ");
        if (cut != std::string_view::npos) {
            name = name.substr(0, cut);
        }
        if (name.empty() || !validName(name)) {
            error("RSEG needs a segment name");
            return;
        }
        selectSegment(upper(name));
    } else if (op == std::string_view("ORG")) {
        std::string err;
        allowForward_ = false;
        auto r = evaluateExpression(operands, *this, err);
        if (!r || r->isString || !r->value.isAbsolute()) {
            error(r ? std::string("ORG needs a number") : err);
            return;
        }
        // ORG counts words and pc counts bytes, so ORG 0x10 sets pc to 0x20. The sign is tested
        // first, as the cast would turn a negative number into a huge one.
        if (r->value.number < 0 || static_cast<std::uint64_t>(r->value.number) * 2 > kMaxSegmentBytes) {
            error("ORG address out of range");
            return;
        }
        Segment& seg = currentSegment();
        // No bytes are added here; the next reserve() fills a gap before the new place with zeros.
        seg.pc = static_cast<std::size_t>(r->value.number) * 2;
    } else if (op == std::string_view("DB") || op == std::string_view("DC8")) {
        dataBytes(operands);
    } else if (op == std::string_view("DW") || op == std::string_view("DC16")) {
        dataWords(operands);
    } else if (op == std::string_view("DS") || op == std::string_view("DS8")) {
        std::string err;
        allowForward_ = false;
        auto r = evaluateExpression(operands, *this, err);
        if (!r || r->isString || !r->value.isAbsolute() || r->value.number < 0) {
            error(r ? std::string("DS needs a count") : err);
            return;
        }
        const auto n = static_cast<std::uint64_t>(r->value.number);
        if (n > kMaxSegmentBytes) {
            error("DS count too large");
            return;
        }
        // Rounded up to whole words, since code is word-addressed: DS 3 reserves 4 bytes.
        reserve(static_cast<std::size_t>(n + (n & 1)));
    } else if (op == std::string_view("EVEN")) {
        if (currentSegment().pc & 1) {
            reserve(1);
        }
    } else {
        error("Unknown instruction, directive or macro: " + std::string(op));
    }
}

// Gathers all items before reserving, so one bad item places nothing. For DB "AB", 5 the bytes are
// 41 42 00 with the 5 noted for index 2; the size is padded to 4, and setField then writes the 5
// at offset 2.
void Assembler::dataBytes(std::string_view operands) {
    std::vector<std::string_view> items;
    splitOperands(operands, items);
    if (items.empty()) {
        error("DB needs data");
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::size_t, Value>> later;
    for (auto item : items) {
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
            for (char c : item.substr(1, item.size() - 2)) {
                bytes.push_back(static_cast<std::uint8_t>(c));
            }
            continue;
        }
        auto v = operandValue(item);
        if (!v) {
            return;
        }
        later.emplace_back(bytes.size(), std::move(*v));
        bytes.push_back(0);
    }
    // Code is word-addressed: an odd count of bytes is padded with a zero.
    const std::size_t size = bytes.size() + (bytes.size() & 1);
    auto at = reserve(size);
    if (!at) {
        return;
    }
    // The copy must precede the setField calls, or the zero placeholders would overwrite the
    // values already patched in.
    std::copy(bytes.begin(), bytes.end(), currentSegment().bytes.begin() + static_cast<std::ptrdiff_t>(*at));
    for (const auto& [k, v] : later) {
        setField(Field::Data8, v, *at + k);
    }
}

void Assembler::dataWords(std::string_view operands) {
    std::vector<std::string_view> items;
    splitOperands(operands, items);
    if (items.empty()) {
        error("DW needs data");
        return;
    }
    std::vector<Value> values;
    for (auto item : items) {
        auto v = operandValue(item);
        if (!v) {
            return;
        }
        values.push_back(std::move(*v));
    }
    // All values are known to be readable by now, so a bad item leaves no half-written table. Item
    // k lands 2k bytes in: three words reserved at 0x10 go to 0x10, 0x12 and 0x14.
    auto at = reserve(values.size() * 2);
    if (!at) {
        return;
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        setField(Field::Data16, values[k], *at + k * 2);
    }
}

} // namespace kq::assembler::detail
