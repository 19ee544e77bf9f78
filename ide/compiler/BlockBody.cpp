// The reading loop of block statements.
#include "ide/compiler/BlockBody.h"

#include "ide/compiler/LangSupport.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"

namespace kq::Compile {

// Feeds a block statement its body: at the end of the source it stops with nothing written,
// otherwise it marks the previous line before reading the next for TranslateStatement.
bool NextBodyLine(CompilerState& st) {
    if (st.sourceFile.atEnd())
        return false;
    WriteAsm(st, LineMarker(st.LineNo));
    ReadSourceLine(st);
    NextToken(st);
    return true;
}

std::int16_t TranslateBodyLine(CompilerState& st) {
    return TranslateStatement(st);
}

} // namespace kq::Compile
