// The compiler's state object and its reset points.
#include "ide/compiler/CompilerState.h"

#include "ide/compiler/Builtins.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"

namespace kq {

namespace {
// Builds the compiler's shared state and puts it back to known values at fixed points. A compile
// goes through resetAtCompileStart, resetBeforePass1, resetBeforePass2, endOfPass2 and
// resetBeforePass3 in that order; each resets only its own share, so leaving one out lets values
// of the previous compile through. Messages and goto boxes go through a host, for which one shared
// SilentCompilerHost stands in when none is given.
SilentCompilerHost& silentHost() {
    static SilentCompilerHost host;
    return host;
}
} // namespace

std::string koreanText(const std::string& utf8) {
    return platform::fromUtf8(949, utf8);
}

CompilerState::CompilerState(CompilerHost* host, std::filesystem::path folder)
    : buildFolder(std::move(folder)), host_(host ? host : &silentHost()) {
    // Tests the member, not the parameter, which has been moved from and no longer holds a
    // dependable value.
    if (buildFolder.empty())
        buildFolder = platform::buildDir();
}

void CompilerState::setHost(CompilerHost* host) {
    // A null pointer switches back to the silent host, so host() can dereference without a check.
    // The state does not own a given host, which must therefore outlive it or be replaced first.
    host_ = host ? host : &silentHost();
}

void CompilerState::resetAtIdeStart() {
    target.ModelName = "QM520";
    target.ProgramMemoryLimit = 81920;
    target.DataMemorySize = 2048;
    target.Qxp43aExpected = false;
    ShowGotoLists = false;
    for (GotoList& list : gotos.lists)
        list.setCount(0);
    host().clearGotoBox(GotoKind::Function, "Function");
    host().clearGotoBox(GotoKind::Sub, "Sub");
    host().clearGotoBox(GotoKind::Label, "Label");
}

void CompilerState::resetForNewProject() {
    for (GotoList& list : gotos.lists)
        list.setCount(0);
    host().clearGotoBox(GotoKind::Function, "Function");
    host().clearGotoBox(GotoKind::Sub, "Sub");
    host().clearGotoBox(GotoKind::Label, "Label");
    ShowGotoLists = false;
    aliases.setCount(0);
    aliases.setSavedUserCount(0);
}

void CompilerState::resetAtCompileStart() {
    DisplayChannel = 1;
    host().clearGotoBox(GotoKind::Function, "Function");
    gotos[GotoKind::Function].setCount(0);
    host().clearGotoBox(GotoKind::Sub, "Sub");
    gotos[GotoKind::Sub].setCount(0);
    host().clearGotoBox(GotoKind::Label, "Label");
    gotos[GotoKind::Label].setCount(0);
    // Entry 10000 keeps its spelling, as it always has.
    for (int i = 0; i < kNameTableSize - 1; ++i)
        names[i].NTSPELLING.clear();
}

void CompilerState::resetBeforePass1() {
    parameters.setCount(0);
    CurrentProcedure.clear();
    LineNo = 0;
    names.setCount(0);
    SourceFileKeys.clear();
    DebugEnabled = true;
    target.UsesLadder = false;
    DisplayDeclared = false;
}

void CompilerState::resetBeforePass2() {
    target.RamNext = 0;
    // Relies on resetBeforePass1 having emptied the table in this compile; otherwise the built-ins
    // would be appended behind the last compile's entries.
    Compile::DefineBuiltins(names);
    CurrentProcedure.clear();
    LineNo = 0;
    ReturnLabelCounter = 0;
    ConstArrayCounter = 0;
    IfCounter = 0;
    ForCounter = 0;
    DoCounter = 0;
    SelectCounter = 0;
    OpenForLoops.clear();
    OpenDoLoops.clear();
    temps.setCount(0);
    MainEnded = false;
    InProcedure = false;
    // The saved user count is not set here but in endOfPass2, from the count reached by then;
    // resetForNewProject sets both to 0.
    aliases.setCount(0);
}

void CompilerState::endOfPass2() {
    aliases.setSavedUserCount(aliases.count());
}

void CompilerState::resetBeforePass3() {
    target.UsesDebug = false;
}

void CompilerState::setError(const std::string& english, const std::string& koreanUtf8) {
    ErrorTextEnglish = english;
    ErrorTextKorean = koreanText(koreanUtf8);
}

void CompilerState::clearError() {
    ErrorTextEnglish.clear();
    ErrorTextKorean.clear();
}

std::string CompilerState::choose(const std::string& english, const std::string& koreanUtf8) const {
    return korean ? koreanText(koreanUtf8) : english;
}

} // namespace kq
