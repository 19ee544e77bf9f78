// The compiler's one entry: preprocess, the two passes, the assembler and the linker, in order,
// stopping at the first error; then the editor's user words, the listing and the goto boxes.
#include "ide/compiler/CompileProgram.h"

#include <exception>

#include "ide/compiler/Assembler.h"
#include "ide/compiler/Linker.h"
#include "ide/compiler/NameListing.h"
#include "ide/compiler/TranslateSource.h"
#include "platform/Folders.h"

namespace kq::Compile {

namespace {

// Twips of the editor's top edge below the goto boxes.
constexpr int kEditorTopWithGotoBoxes = 1280;
constexpr int kListingCellUnitLimit = 42;

std::int16_t run(CompilerState& st) {
    st.resetAtCompileStart();

    const std::string text = PreprocessSource(st);
    if (!text.empty()) {
        st.message(text, st.productTitle + " Error !");
        return -1;
    }
    if (TranslateSource(st) == -1)
        return -1;
    if (AssembleProgram(st) == -1)
        return -1;
    if (LinkProgram(st) == -1)
        return -1;

    for (int i = 0; i < st.names.count(); ++i)
        if (!st.names[i].NTSPELLING.empty())
            st.host().setUserWordList(st.names[i].NTSPELLING);
    if (st.host().ladderCellUnit() < kListingCellUnitLimit)
        WriteNameListing(st);

    if (st.host().selectedTab() == 1 && st.ShowGotoLists) {
        int left = 0, width = 0, height = 0;
        st.host().boardRect(left, width, height);
        st.host().moveEditor(left, kEditorTopWithGotoBoxes, width, height - 300);
        st.host().showGotoBoxes();
    }
    return 0;
}

} // namespace

std::string PreprocessSource(CompilerState& st) {
    std::string out = st.projectPath.size() >= 4 ? st.projectPath.substr(0, st.projectPath.size() - 4) : "";
    out += ".$$$";
    const std::string library = (platform::resourceDir() / kSystemLibraryFile).string();
    return st.host().preprocess(out, library);
}

std::int16_t CompileProgram(CompilerState& st) {
    // A fault inside a step fails the compile with a message instead of running the next step.
    try {
        return run(st);
    } catch (const std::exception& fault) {
        st.sourceFile.close();
        st.asmOut.close();
        st.asmIn.close();
        st.objOut.close();
        st.objIn.close();
        st.message(st.choose("Compile failed : ", "컴파일 실패 : ") + fault.what(), kCompileErrorTitle);
        return -1;
    }
}

} // namespace kq::Compile
