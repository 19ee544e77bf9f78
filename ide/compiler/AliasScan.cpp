// The alias table outside a compile: the scan the LADDER view asks for.
#include "ide/compiler/AliasScan.h"

#include "ide/compiler/AliasLookup.h"
#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/TranslateSource.h"

namespace kq::Compile {

namespace {

// The scan's lenient acceptance: no reserved word, no name of the last compile, no compare
// mnemonic, and a target that is not itself an alias name.
bool accept(CompilerState& st, std::string name, std::string target) {
    if (IsNotKeyword(name) == 0 || FindName(st, name) >= 0 || IsCompareMnemonic(name))
        return false;
    if (FindAlias(st, target) != -1)
        return false;
    st.aliases.append(NumberText::upper(name), NumberText::upper(target));
    return true;
}

} // namespace

void CollectAlias(CompilerState& st) {
    NextToken(st);
    if (st.Token == "USEPIN") {
        NextToken(st);
        std::string target = "P" + st.Token;
        NextToken(st);
        if (st.Token != ",")
            return;
        NextToken(st);
        NextToken(st);
        if (st.Token != ",")
            return;
        NextToken(st);
        accept(st, st.Token, target);
    } else if (st.Token == "ALIAS") {
        NextToken(st);
        std::string relay = st.Token;
        NextToken(st);
        if (st.Token != "=")
            return;
        NextToken(st);
        accept(st, st.Token, relay);
    } else if (st.Token == "ALIASON") {
        while (!st.sourceFile.atEnd()) {
            ReadSourceLine(st);
            if (st.LineText.empty())
                continue;
            NextToken(st);
            if (st.Token == "ALIASOFF" || IsBadNameStart(st.Token))
                return;
            std::string relay = st.Token;
            NextToken(st);
            if (st.Token != "=")
                return;
            NextToken(st);
            if (!accept(st, st.Token, relay))
                return;
        }
    }
}

bool ScanAliases(CompilerState& st) {
    if (!st.sourceFile.open(PreprocessedSourcePath(st)))
        return false;
    // A file that the preprocessor did not finish holds no aliases we could trust.
    if (!SkipPreprocessedHeader(st)) {
        st.sourceFile.close();
        return false;
    }
    st.aliases.setCount(0);
    while (!st.sourceFile.atEnd()) {
        ReadSourceLine(st);
        CollectAlias(st);
    }
    st.aliases.setSavedUserCount(st.aliases.count());
    st.sourceFile.close();
    return true;
}

void RefreshAliases(CompilerState& st) {
    try {
        if (PreprocessSource(st).empty())
            ScanAliases(st);
    } catch (const std::exception&) {
        // A full alias table ends the scan with what it holds; the view shows what was found.
        st.sourceFile.close();
        st.aliases.setSavedUserCount(st.aliases.count());
    }
}

} // namespace kq::Compile
