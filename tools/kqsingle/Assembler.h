// The AVR assembler behind kqsingle: source reading, macros, conditionals, defines, code and listing.
#pragma once

#include "tools/kqsingle/AssemblyJob.h"
#include "tools/kqsingle/FileAccess.h"

namespace kq::assembler {

// Assembles the source. Never throws for bad input: every problem is an error in the result.
//
// The language. One statement per line; ";" starts a comment. A word in the first column is a label
// (a colon after it is optional) unless it is a directive; an indented word followed by a colon is a
// label too. Instructions, macro calls and directives are indented. Names are case-insensitive.
// - Includes: "$file" in the first column, or #include "file".
// - #define NAME text / #undef NAME: NAME is replaced by the text wherever it stands as a whole word,
//   after macro expansion (so macro parameters pasted into names are not replaced), outside strings.
// - name MACRO ... ENDM with parameters \1 to \9; LOCAL names inside a body are renamed per expansion;
//   EXITM leaves the expansion; macros may call macros.
// - IF / ELSEIF / ELSE / ENDIF with numeric conditions and "string" = "string" comparisons; a
//   condition may only use symbols defined above it.
// - name EQU value (fixed), name VAR value, name SET value, name = value (redefinable).
// - NAME/MODULE, RSEG segment, ORG word-address, DB bytes and strings, DW words, DS count, END;
//   listing controls (COL, LSTMAC+, PAGSIZ, ...) are accepted.
// - Numbers: decimal, 0FFH/21f0h hexadecimal, 0x1F, 1010B; 'c' characters. Operators, lowest binding
//   first: || && OR/| XOR/^ AND/& =,==,<>,!= <,<=,>,>= SHL,SHR,<<,>> +,- *,/,MOD,% and the unary
//   -, ~, NOT, !, LOW, HIGH, LWRD, HWRD, BYTE2, BYTE3. Comparisons give 1 or 0.
// - Code labels are word addresses (the AVR program counter); a table for LPM is addressed as label*2.
//   Branch and jump operands are word addresses. JMP/CALL/LDS/STS always take two words.
AssemblyResult assemble(const AssemblerOptions& options, FileAccess& files);

} // namespace kq::assembler
