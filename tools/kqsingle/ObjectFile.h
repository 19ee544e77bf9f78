// The relocatable object file that kqsingle writes and kqdouble reads.
//
// Format (plain ASCII text, LF line ends, one record per line, fields separated by one blank):
//
//   KQOBJ 1                              first line: magic and format version
//   MODULE <name>                        module name from NAME/MODULE, or the source's base name
//   SEGMENT <n> <name> <size>            segment n (0, 1, ... in order), size in bytes (decimal, even)
//   BYTES <n> <offset> <hex>             bytes of segment n from byte offset (decimal), 2 hex digits each
//   RELOC <n> <offset> <field> <count> <item>... @ <where>
//                                        an operand the linker must finish: the instruction (or DB/DW
//                                        data) at byte offset of segment n gets the value of the postfix
//                                        expression of <count> items in <field> (names of
//                                        AvrInstructions.h: IMM8, REL12, ABS22, ...); <where> is the
//                                        source place for the linker's messages (free text)
//   END                                  last line
//
// Postfix items: "#<decimal>" pushes a number, "S<n>" pushes the word address at which the linker places
// segment n of this module, any other item is an operator ("+", "-", "*", "/", "%", "&", "|", "^", "<<",
// ">>", "==", "!=", "<", "<=", ">", ">=", "&&", "||", "NEG", "~", "!", "LOW", "HIGH", "LWRD", "HWRD",
// "BYTE2", "BYTE3"). Code segments are word-addressed: labels and segment bases are word addresses, as
// the AVR program counter counts them. Bytes not given by a BYTES record are 0.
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

std::string writeObjectText(const ObjectModule& module);
// Parses an object file; nullopt with `error` set when the text is not a well-formed object.
std::optional<ObjectModule> readObjectText(const std::string& text, std::string& error);

} // namespace kq::assembler
