// Small helpers that the statement handlers and the expression compiler share.
#include "ide/compiler/LangSupport.h"

#include "ide/compiler/NumberText.h"

namespace kq::Compile {

// The fixed result -1 lets a handler report and leave in one return statement. Each call replaces
// both texts, so the last failure is the one that remains.
std::int16_t Fail(CompilerState& st, const std::string& english, const std::string& koreanUtf8,
                  const std::string& tail) {
    st.ErrorTextEnglish = english + tail;
    st.ErrorTextKorean = koreanText(koreanUtf8) + tail;
    return -1;
}

// Only the fixed message goes through koreanText; the user's word is put in front of both texts
// unchanged.
std::int16_t FailQuotedFirst(CompilerState& st, const std::string& word, const std::string& english,
                             const std::string& koreanUtf8) {
    st.ErrorTextEnglish = Quoted(word) + english;
    st.ErrorTextKorean = Quoted(word) + koreanText(koreanUtf8);
    return -1;
}

std::string Quoted(const std::string& word) {
    return "\"" + word + "\"";
}

int NewEntry(CompilerState& st, const std::string& name) {
    int index = st.names.append(name);
    st.names[index] = NameEntry{};
    return index;
}

void WriteAsm(CompilerState& st, const std::string& line) {
    st.asmOut.writeLine(line);
}

std::string RestOfLine(const CompilerState& st) {
    // LineLen counts as the position just behind the text. With LinePos 4 and LineLen 10 the
    // result is the six characters at positions 4 to 9.
    if (st.LinePos < 1 || st.LinePos >= st.LineLen)
        return {};
    std::size_t from = static_cast<std::size_t>(st.LinePos - 1);
    // LineText can be shorter than LineLen says, since translating part of an IF line replaces the
    // text but not the length. substr throws when its start lies beyond the end, and shortens a
    // count that is too large.
    if (from >= st.LineText.size())
        return {};
    return st.LineText.substr(from, static_cast<std::size_t>(st.LineLen - st.LinePos));
}

std::int16_t FailReservedWord(CompilerState& st, const std::string& word) {
    return FailQuotedFirst(st, word, " is restriced keyword. Syntax Error ",
                           "는 시스템 키워드입니다. 다른 이름을 사용하세요!");
}

double TokenValue(const std::string& text) {
    return NumberText::val(text);
}

} // namespace kq::Compile
