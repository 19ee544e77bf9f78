// The operand tokenizer of the assembler pass.
#include "ide/compiler/OperandTokens.h"

#include "ide/compiler/NumberText.h"
#include "platform/CodePage.h"

namespace kq::Compile {

// Cuts a line of the intermediate assembly at blanks, commas, "~" and TABs. Each call starts at
// LinePos and moves it on, so repeated calls walk through the line. A string in quotes is one
// token, separators and quotes included.
void NextOperandToken(CompilerState& st) {
    st.Token.clear();
    bool started = false;
    const std::string& text = st.LineText;
    for (;;) {
        const std::size_t at = static_cast<std::size_t>(st.LinePos - 1);
        const bool pastEnd = st.LinePos < 1 || at >= text.size();
        const char c = pastEnd ? '\0' : text[at];
        const std::size_t len = pastEnd ? 1 : platform::charLength(text, at);
        st.LinePos += static_cast<std::int32_t>(len);

        if (!pastEnd && c == '"') {
            // A string token runs to the next quote and replaces what was collected before it.
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                return;
            st.Token = text.substr(at, close - at + 1);
            // The quote's offset counts from 0 and LinePos from 1, so +2 is the character after
            // the quote.
            st.LinePos = static_cast<std::int32_t>(close + 2);
            return;
        }
        if (!pastEnd && (c == ' ' || c == ',' || c == '~' || c == '\t')) {
            // Separators before a token are skipped, so two commas in a row give no empty token
            // between them.
            if (started)
                return;
        } else {
            if (!pastEnd)
                st.Token.append(text, at, len);
            started = true;
        }
        if (st.LinePos >= st.LineLen)
            return;
    }
}

std::string LineMarker(int lineNo) {
    return "<line> " + NumberText::zeroFill(std::to_string(lineNo), 5);
}

} // namespace kq::Compile
