// Reading the preprocessed program a logical line at a time and cutting it into tokens.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Reads the next logical line from st.sourceFile (continuation lines joined) into the line
// state. The caller has skipped the file's header and checks st.sourceFile.atEnd() first.
void ReadSourceLine(CompilerState& st);

// Cuts the next token of LineText at LinePos into Token (upper case) and TokenSpelling.
void NextToken(CompilerState& st);
// NextToken with LinePos restored afterwards.
void PeekToken(CompilerState& st);

// -1 when the name's first character, upper-cased, codes below "A" (also the empty name), else 0.
std::int16_t IsBadNameStart(const std::string& name);
// 0 when `word` is one of the 32 reserved words, else -1.
std::int16_t IsNotKeyword(const std::string& word);
// Code of a bit-field modifier word (BIT0..BIT31, NIB0..7, BYTE0..3, WORD0..1, LOW*), else -1.
std::int16_t GetModifierCode(const std::string& word);
// Lowest NameTable index below the count whose name equals `name` exactly, else -1.
std::int16_t FindName(const CompilerState& st, const std::string& name);

} // namespace kq::Compile
