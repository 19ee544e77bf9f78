// Code placement: reserving bytes, filling operand fields now or by a fix-up, relocations for the linker.
#include "tools/kqsingle/AssemblerCore.h"

namespace kq::assembler::detail {

// Marks the current statement's place in the listing.
void Assembler::noteCode() {
    // Lines outside the main source, or any line when no listing is wanted, start without an
    // entry, so there is nothing to mark.
    if (currentEntry_ == kNoEntry) {
        return;
    }
    Entry& e = entries_[currentEntry_];
    const Segment& seg = segments_[static_cast<std::size_t>(currentSegment_)];
    // A new entry has segment -1, so its first code sets the start. Later code of the same
    // statement in the same segment keeps that start; a change of segment begins the range anew.
    if (e.segment != currentSegment_) {
        e.segment = currentSegment_;
        e.codeStart = seg.pc;
        e.codeEnd = seg.pc;
    }
}

// Reserves `count` bytes at the current place and returns their offset, or nullopt when the segment
// would outgrow the address space.
std::optional<std::size_t> Assembler::reserve(std::size_t count) {
    Segment& seg = currentSegment();
    noteCode();
    // Tested before anything changes, so a refused reservation leaves pc and the bytes as they
    // were.
    if (seg.pc + count > kMaxSegmentBytes) {
        error("Segment " + seg.name + " is too large");
        return std::nullopt;
    }
    const std::size_t at = seg.pc;
    // The segment only ever grows here. After ORG 0x10 in an empty segment, reserving 2 bytes
    // resizes it to 0x22, with zeros up to 0x20; after a step back, existing bytes are kept.
    if (seg.bytes.size() < at + count) {
        seg.bytes.resize(at + count, 0);
    }
    seg.pc += count;
    if (currentEntry_ != kNoEntry) {
        Entry& e = entries_[currentEntry_];
        // Only code that joins on extends the listed range, so an ORG inside a macro expansion
        // does not pull the gap into it.
        if (e.segment == currentSegment_ && e.codeEnd == at) {
            e.codeEnd = seg.pc;
        }
    }
    return at;
}

bool Assembler::fieldTakesRelocation(Field f) {
    return f == Field::Imm8 || f == Field::ImmNot8 || f == Field::Abs22 || f == Field::Abs16 ||
           f == Field::Rel7 || f == Field::Rel12 || f == Field::Data8 || f == Field::Data16;
}

// Puts a value into a field now, or leaves a fix-up for the end of the assembly or for the linker.
void Assembler::setField(Field field, const Value& v, std::size_t offset) {
    const int seg = currentSegment_;
    const auto pcWord = static_cast<std::int64_t>(offset / 2);
    // This pointer holds only while the segment's bytes are not resized, so the space must be
    // reserved before the call and nothing may be reserved during it.
    std::uint8_t* code = segments_[static_cast<std::size_t>(seg)].bytes.data() + offset;
    // A relative field needs the distance to its target, and the distance from a movable segment
    // to a fixed number is unknown until linking.
    if (v.isAbsolute() && field != Field::Rel7 && field != Field::Rel12) {
        if (auto err = patchField(field, code, v.number, pcWord)) {
            error(*err);
        }
        return;
    }
    // Both ends lie in one segment and move together, so the distance is already final.
    if (v.isSimpleRelocatable() && v.segment == seg && (field == Field::Rel7 || field == Field::Rel12)) {
        if (auto err = patchField(field, code, v.number, pcWord)) {
            error(*err);
        }
        return;
    }
    // A value that still holds open symbols is not refused yet, as it may turn out to be a plain
    // number once they are defined.
    if (v.isAbsolute() || v.isSimpleRelocatable()) {
        if (!fieldTakesRelocation(field)) {
            error("A code address is not allowed here");
            return;
        }
    }
    int context = -1;
    if (macroDepth_ > 0) {
        // The macro frames are gone by the time fix-ups are resolved, so their description is
        // saved now; -1 stands for no macro.
        contexts_.push_back(macroContext());
        context = static_cast<int>(contexts_.size() - 1);
    }
    fixups_.push_back(Fixup{seg, static_cast<std::uint32_t>(offset), field, rootFile_,
                            static_cast<std::uint32_t>(rootLine_), rootOrdinal_, context, toRpn(v)});
}

// Must run after all source is read, when symbols have their final values. Each fix-up ends in one
// of three ways: patched in place, reported as an error, or passed to the linker as a relocation.
void Assembler::resolveFixups() {
    for (const Fixup& fx : fixups_) {
        const auto where = [&] {
            return placeText(fx.file, fx.line,
                             fx.context < 0 ? std::string()
                                            : contexts_[static_cast<std::size_t>(fx.context)]);
        };
        const std::int64_t pcWord = fx.offset / 2;
        std::string err;
        auto v = evaluateRpn(
            fx.expression,
            [&](const RpnItem& item) -> std::optional<Value> {
                // A segment's base is left symbolic, as only the linker knows it; the rest of the
                // expression is worked out around it.
                if (item.op == RpnItem::Op::SegmentBase) {
                    Value seg;
                    seg.rpn.push_back(item);
                    return seg;
                }
                const Symbol& s = symbols_[static_cast<std::size_t>(item.value)];
                if (s.kind == Symbol::Kind::Undefined) {
                    err = "Undefined symbol: " + s.name;
                    return std::nullopt;
                }
                return Value{s.value, s.segment, {}};
            },
            err);
        if (!v) {
            errorAt(entryFor(fx.ordinal, fx.file, fx.line), err, where());
            continue;
        }
        std::uint8_t* code = segments_[static_cast<std::size_t>(fx.segment)].bytes.data() + fx.offset;
        const bool relative = fx.field == Field::Rel7 || fx.field == Field::Rel12;
        // The same split as in setField, now with the symbols known: a forward branch to a label
        // in its own segment is patched here and needs no relocation.
        if ((v->isAbsolute() && !relative) ||
            (v->isSimpleRelocatable() && v->segment == fx.segment && relative)) {
            if (auto e = patchField(fx.field, code, v->number, pcWord)) {
                errorAt(entryFor(fx.ordinal, fx.file, fx.line), *e, where());
            }
            continue;
        }
        if (!fieldTakesRelocation(fx.field)) {
            errorAt(entryFor(fx.ordinal, fx.file, fx.line), "A code address is not allowed here", where());
            continue;
        }
        relocations_.push_back(
            Relocation{fx.segment, static_cast<std::uint32_t>(fx.offset), fx.field, toRpn(*v), where()});
    }
}

} // namespace kq::assembler::detail
