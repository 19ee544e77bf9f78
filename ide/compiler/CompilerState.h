// Everything one compile reads and writes: the tables, the target, the image and the passes'
// shared variables, with the points where a compile resets them as methods.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ide/compiler/CompilerHost.h"
#include "ide/compiler/CompilerTables.h"
#include "ide/compiler/ObjectImage.h"
#include "ide/compiler/TargetState.h"
#include "ide/compiler/TextFile.h"

namespace kq {

// Message-box titles of the compiler.
inline constexpr const char* kCompileErrorTitle = "BASIC Compile Error !";

// Names of the intermediate files in the build folder.
inline constexpr const char* kIntermediateAsmFile = "vzcbpasm.txt";
inline constexpr const char* kHexObjectTextFile = "vzcbpobj.txt";
inline constexpr const char* kNameListingFile = "vzcnametable.txt";

struct CompilerState {
    // The build folder is the per-user build folder unless the caller names another one;
    // the host is never null (a silent one when none is given).
    explicit CompilerState(CompilerHost* host = nullptr, std::filesystem::path buildFolder = {});

    CompilerHost& host() { return *host_; }
    void setHost(CompilerHost* host);

    // --- product profile and project, as far as the compiler reads them
    std::string productTitle = "Keldar Studio ";
    bool korean = false;               // user-interface language flag: true for Korean
    std::string projectPath;           // full path of the project file with its 4-character extension
    std::filesystem::path buildFolder; // where vzcbpasm.txt and the others are written
    std::filesystem::path intermediateFile(const std::string& name) const { return buildFolder / name; }

    // --- tables
    NameTable names;
    TempTable temps;
    ParameterList parameters;
    LinkLabelTable linkLabels;
    GotoTable gotos;
    AliasTable aliases;

    // --- target and image
    TargetState target;
    ObjectImage image;

    // --- files of the passes
    LineReader sourceFile; // SourceFileNo
    LineWriter asmOut;     // AsmFileNo while pass 2 writes
    LineReader asmIn;      // AsmFileNo while pass 3 reads
    LineWriter objOut;     // ObjFileNo while pass 3 writes
    LineReader objIn;      // ObjFileNo while pass 4 reads

    // --- line and token state (positions are 1-based byte positions; the tokenizers step over
    // a double-byte character as one)
    std::string LineText;
    std::int32_t LinePos = 1;
    std::int32_t LineLen = 1;
    std::string Token;
    std::string TokenSpelling;
    std::int16_t LineNo = 0;
    bool LineFromOtherFile = false;
    std::string LineFileNumber; // columns 2 and 3 of the line's first record ("00" the user's text)
    // File number ("01") -> file key, from the alias section of the preprocessed file.
    std::map<std::string, std::string> SourceFileKeys;

    // --- error pair of the last line handler (Korean text in code page 949)
    std::string ErrorTextEnglish;
    std::string ErrorTextKorean;

    // --- pass variables
    std::string CurrentProcedure;
    bool ProcIsFunction = false;
    std::int16_t ProcedureStartIndex = 0;
    bool InProcedure = false;
    bool MainEnded = false;
    std::int16_t TempNext = 0;
    bool DebugEnabled = false;
    bool DisplayDeclared = false;
    std::int16_t DisplayChannel = 0;
    std::int16_t DisplayType = 0;
    bool ShowGotoLists = false;
    std::int16_t ReturnLabelCounter = 0;
    std::int16_t IfCounter = 0;
    std::int16_t ForCounter = 0;
    std::int16_t DoCounter = 0;
    std::int16_t SelectCounter = 0;
    std::int16_t InnermostFor = 0;
    std::int16_t InnermostDo = 0;
    std::int16_t ConstArrayCounter = 0;
    // Numbers of the FOR and DO loops open at the current line, innermost last.
    std::vector<std::int16_t> OpenForLoops;
    std::vector<std::int16_t> OpenDoLoops;

    // --- expression buffer of the expression tokenizer
    std::string ExpressionBuffer;
    std::int16_t ExpressionPos = 1;

    // --- operand classes of the instruction being assembled (slot 1 = first operand)
    std::array<std::uint8_t, 51> OperandClasses{};

    // --- reset points of a compile
    void resetAtIdeStart();     // target defaults, goto lists empty, ShowGotoLists off
    void resetForNewProject();  // New and Open: goto lists, aliases, ShowGotoLists
    void resetAtCompileStart(); // goto lists and boxes, spellings 0..9999, DisplayChannel 1
    void resetBeforePass1();    // parameters, names, file keys, DebugEnabled, UsesLadder, DisplayDeclared
    void resetBeforePass2();    // RamNext, built-ins, counters, loop stacks, temps, aliases
    void endOfPass2();          // saved user-alias count (relocating temporaries is pass 2's)
    void resetBeforePass3();    // UsesDebug

    // --- messages
    // Sets the error pair; `koreanUtf8` is converted to code page 949.
    void setError(const std::string& english, const std::string& koreanUtf8);
    void clearError();
    // The text of the pair that the user's language chooses.
    const std::string& errorText() const { return korean ? ErrorTextKorean : ErrorTextEnglish; }
    // Chooses between an English text and a Korean one given in UTF-8 (converted to 949).
    std::string choose(const std::string& english, const std::string& koreanUtf8) const;
    // Message box with the information icon.
    void message(const std::string& text, const std::string& title) { host().messageBox(text, title); }

private:
    CompilerHost* host_ = nullptr;
};

// Korean texts of the system are kept in code page 949.
std::string koreanText(const std::string& utf8);

} // namespace kq
