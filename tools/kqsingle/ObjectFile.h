// The relocatable object file that kqsingle writes and kqdouble reads.
//
// Format (binary, numbers little-endian; "str" is a u32 byte count and the bytes):
//
//   "KQOBJ 2\n"                          magic and format version (8 bytes)
//   str  module name                     from NAME/MODULE, or the source's base name
//   u32  segment count                   then per segment, numbered 0, 1, ... in order:
//        str name, u32 size, size bytes  (word-addressed code; size even)
//   u32  relocation count                then per relocation, an operand the linker must finish:
//        u32 segment, u32 offset         the instruction (or DB/DW datum) at that byte offset
//        u8  field                       AvrInstructions.h's Field, by number
//        u32 item count, items           a postfix expression: per item a u8 RpnItem::Op by number,
//                                        and for Push and SegmentBase an i64 value
//        str where                       the source place for the linker's messages
//   "KQEND\n"                            end mark (6 bytes): a file cut short is told from a whole one
//
// Field and Op numbers are part of the format: new ones go at the end of their enums. SegmentBase pushes
// the word address at which the linker places that segment of this module; Symbol never appears. Code
// segments are word-addressed: labels and segment bases are word addresses, as the AVR program counter
// counts them.
#pragma once

#include "tools/kqsingle/AvrInstructions.h"
#include "tools/kqsingle/Expression.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kq::assembler {

struct ObjectSegment {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct Relocation {
    int segment = 0;
    std::uint32_t offset = 0; // byte offset of the instruction or datum in its segment
    Field field = Field::Data16;
    Rpn expression; // SegmentBase and Push items and operators only
    std::string where;
};

struct ObjectModule {
    std::string name;
    std::vector<ObjectSegment> segments;
    std::vector<Relocation> relocations;
};

std::string writeObject(const ObjectModule& module);
// Parses an object file; nullopt with `error` set when the bytes are not a well-formed object.
std::optional<ObjectModule> readObject(std::string_view bytes, std::string& error);

} // namespace kq::assembler
