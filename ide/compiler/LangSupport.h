// Small helpers that the statement handlers and the expression compiler share.
#pragma once

#include <cstdint>
#include <string>

#include "ide/compiler/CompilerState.h"

namespace kq::Compile {

// Sets the message pair and gives the handlers' failure result. `koreanUtf8` is converted to
// code page 949; `tail` is appended to both texts as it is (it is user text, already ANSI).
std::int16_t Fail(CompilerState& st, const std::string& english, const std::string& koreanUtf8,
                  const std::string& tail = {});
// The same with the user's word in double quotes in front of both texts.
std::int16_t FailQuotedFirst(CompilerState& st, const std::string& word, const std::string& english,
                             const std::string& koreanUtf8);

// `word` between two double-quote characters.
std::string Quoted(const std::string& word);

// Appends a NameTable entry with every column cleared, so that nothing of an earlier compile
// shows through the columns a declaration does not set; returns its index.
int NewEntry(CompilerState& st, const std::string& name);

// One line of the intermediate assembly.
void WriteAsm(CompilerState& st, const std::string& line);

// The rest of LineText from LinePos (LineLen - LinePos characters), possibly empty.
std::string RestOfLine(const CompilerState& st);

// The pair a declaring statement gives for a reserved word.
std::int16_t FailReservedWord(CompilerState& st, const std::string& word);

// Numeric value of a size or interval token as the declaring statements read it.
double TokenValue(const std::string& text);

} // namespace kq::Compile
