// Passes 1 and 2 over the preprocessed program: procedure headers first, then every statement
// into vzcbpasm.txt; then the temporaries are placed and the data checked against the RAM.
#include "ide/compiler/TranslateSource.h"

#include <algorithm>
#include <exception>

#include "ide/compiler/LangSupport.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/NumberText.h"
#include "ide/compiler/OperandTokens.h"
#include "ide/compiler/SourceReader.h"
#include "ide/compiler/StatementFrame.h"
#include "platform/Folders.h"

namespace kq::Compile {

namespace {

// The file name shown for an error in text with file number 99, or with a number that has no key
// in the header.
constexpr const char* kSystemLibraryName = "vzcbslib.bas";

std::int16_t failInvalidType(CompilerState& st, const std::string& type) {
    return Fail(st, "Syntax Error !  Invalid : ", "문법에러입니다. 알수없는 형이 사용되었습니다. : ", type);
}

// "STRING" read, LinePos after it: the size after an optional "*" (64 without one).
std::int16_t stringSize(CompilerState& st, int& size) {
    size = 64;
    // Only a peek, so that a comma or bracket behind STRING is still there for the caller's next
    // NextToken.
    PeekToken(st);
    if (st.Token != "*")
        return 0;
    NextToken(st);
    NextToken(st);
    std::string text = st.Token;
    // The size may be the name of an entry, whose NTVALUE text is then read as the number.
    int c = FindName(st, text);
    if (c >= 0)
        text = st.names[c].NTVALUE;
    double v = NumberText::val(text);
    // The range is tested as a negated "inside", so a value that is no number at all would be
    // refused too.
    if (!(v >= 1 && v <= 127))
        return Fail(st, "Syntax Error ! String Size is between 1 ~ 127",
                    "문자열 변수의 최대크기는 127까지입니다.");
    size = NumberText::roundToInt16(v).value_or(0);
    return 0;
}

// A fault of the platform or a full table ends the pass like any error of the line.
void faultAsLineError(CompilerState& st, const std::exception& fault) {
    // These two kinds of exception carry their own text in both languages; any other one is shown
    // with its what() text. The caller then reports it through ShowLineError like a faulty
    // statement.
    if (auto* full = dynamic_cast<const TableFull*>(&fault))
        Fail(st, full->english(), full->korean());
    else if (auto* index = dynamic_cast<const OperandIndexTooLarge*>(&fault))
        Fail(st, index->english(), index->korean());
    else
        Fail(st, std::string("Internal error : ") + fault.what(), std::string("내부 오류 : ") + fault.what());
}

void closeAll(CompilerState& st) {
    st.sourceFile.close();
    st.asmOut.close();
}

} // namespace

std::filesystem::path PreprocessedSourcePath(const CompilerState& st) {
    // Four characters are cut, the length of an extension with its point: "demo.bas" gives
    // "demo.$$$".
    std::string p = st.projectPath;
    p = p.size() >= 4 ? p.substr(0, p.size() - 4) : std::string();
    return p + ".$$$";
}

bool SkipPreprocessedHeader(CompilerState& st) {
    // Collects the file keys up to the "%pre" record and leaves the reader on the first record of
    // the program. The keys are the two characters that records carry as their file number.
    while (!st.sourceFile.atEnd()) {
        std::string line = st.sourceFile.readLine();
        if (line.compare(0, 4, "%pre") == 0)
            return true;
        // "F01=c:\proj\defs.bas": the key of an included file.
        if (line.size() > 4 && line[0] == 'F' && line[3] == '=')
            st.SourceFileKeys[line.substr(1, 2)] = line.substr(4);
    }
    // The end came before the "%pre" record, and TranslateSource refuses such a file.
    return false;
}

void ShowLineError(CompilerState& st) {
    std::string text = st.errorText() + " At Line " + NumberText::decimal(st.LineNo) + "\r\n" + st.LineText;
    if (st.LineFromOtherFile) {
        // The number is a line of another file: name that file, and leave the editor where it is.
        auto key = st.SourceFileKeys.find(st.LineFileNumber);
        // Number 99 is tested before the key is used, and an unknown number gets the same library
        // name, so the end iterator is not dereferenced.
        std::string file = st.LineFileNumber == "99" || key == st.SourceFileKeys.end()
                               ? std::string(kSystemLibraryName)
                               : key->second;
        text += st.choose("\r\n\r\nFile Name : ", "\r\n\r\n파일명 : ") + file;
    }
    // The files are closed before the message appears, so they are not held open while the user
    // reads it. The passes can return straight after this function.
    closeAll(st);
    st.message(text, kCompileErrorTitle);
    if (!st.LineFromOtherFile) {
        st.host().gotoLine(st.LineNo);
        st.host().setStatusPanel(3, "Line : " + NumberText::decimal(st.LineNo));
    }
}

// Enters one SUB or FUNCTION header into the name table: first its parameters, then the procedure
// itself. Any other line is accepted unread and left to pass 2. On an error the entries made so
// far stay in the table, and the compile ends with the message.
std::int16_t DeclareProcedure(CompilerState& st) {
    st.clearError();
    NextToken(st);
    if (st.Token != "FUNCTION" && st.Token != "SUB") {
        // Marks the line as used up, since pass 1 has no interest in it.
        st.LinePos = st.LineLen;
        return 0;
    }
    st.ProcIsFunction = st.Token == "FUNCTION";
    NextToken(st);
    // A copy, because st.Token changes with every token read while the name is needed down to the
    // last entry.
    const std::string proc = st.Token;
    if (IsBadNameStart(proc))
        return Fail(st, "The functon name is in incorrect format.  Please start with a character!",
                    "함수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
    if (IsNotKeyword(proc) == 0)
        return FailReservedWord(st, proc);
    if (FindName(st, proc) >= 0)
        return Fail(st, "Function Name duplicate Definition ! ", "함수명이 중복정의되었습니다.",
                    Quoted(proc));

    if (!st.LineFromOtherFile) {
        GotoKind kind = st.ProcIsFunction ? GotoKind::Function : GotoKind::Sub;
        st.gotos[kind].append(proc, st.LineNo);
        st.host().addGotoBoxItem(kind, st.TokenSpelling);
        st.ShowGotoLists = true;
    }
    st.CurrentProcedure = proc;
    // Taken before the parameters are entered, so it is the index of the first of them. The
    // procedure's entry keeps it in NTINDEX.
    st.ProcedureStartIndex = static_cast<std::int16_t>(st.names.count());

    NextToken(st);
    if (st.Token != "(")
        return Fail(st, "Syntax Error ! ", "문법에러 : 괄호를 찾을 수 없습니다. ");

    // The next free place in the procedure's frame; parameters are laid out from 9 upwards in the
    // order written. For (A AS BYTE, B AS LONG), A gets 9 and B gets 10, and offset ends at 14.
    int offset = 9;
    int j = 0;
    // Types and pointer entries are held here because the procedure's own entry is made only after
    // the last parameter.
    std::int16_t types[kArgRows] = {};
    std::int16_t pointers[kArgRows] = {};
    for (;;) {
        NextToken(st);
        if (st.Token == ")")
            break;
        // Must come before the rows are written: j is the index into types and pointers, which
        // have kArgRows elements.
        if (j >= kArgRows)
            return Fail(st, "Too many parameters", "인수가 너무 많습니다.");
        const std::string p = st.Token;
        if (IsBadNameStart(p))
            return Fail(st, "The functon name is in incorrect format.  Please start with a character!",
                        "변수명이 잘못되었습니다.영문자로 시작되는 이름을 사용하세요!");
        if (IsNotKeyword(p) == 0)
            return FailReservedWord(st, p);
        // The name cannot be empty here, since IsBadNameStart refuses the empty name; back()
        // depends on that.
        if (p.back() == '_')
            return Fail(st, "You can not use underbar at the end of name",
                        "밑줄로 끝나는 명칭은 사용할 수 없습니다.");
        if (FindName(st, p) >= 0)
            return Fail(st, "Variable duplicate Definition ", "변수명이 중복정의되었습니니다.", Quoted(p));

        // The suffix makes the name local, so two procedures can use the same parameter name.
        // genericPath builds the same form when it looks a word up.
        const int slot = NewEntry(st, p + "_@_" + proc);
        // Sets the fields that parameter entries have in common. Type, length and address are left
        // to the code after each call.
        auto param = [&](int index) -> NameEntry& {
            NameEntry& e = st.names[index];
            e.NTSPELLING.clear();
            e.NTAREA = proc;
            e.NTKIND = kKindVariable;
            e.NTINDEX = 0;
            e.NTVALUE.clear();
            e.NTUSED = false;
            return e;
        };
        param(slot);

        NextToken(st);
        if (st.Token == "(")
            NextToken(st);
        if (st.Token != "AS")
            return Fail(st, "Syntax Error !    Example : DIM I AS INTEGER",
                        "문법에러 : AS를 찾을수 없습니다. 반드시 인수의 형을 선언해주어야 합니다.");
        NextToken(st);
        const std::string type = st.Token;
        struct Plain {
            const char* word;
            std::uint8_t type;
            std::int16_t len;
        };
        static constexpr Plain kPlain[] = {{"BYTE", kTypeByte, 1},
                                           {"WORD", kTypeWord, 2},
                                           {"INTEGER", kTypeInteger, 2},
                                           {"LONG", kTypeLong, 4},
                                           {"SINGLE", kTypeSingle, 4}};
        const Plain* plain = nullptr;
        for (const Plain& t : kPlain)
            if (type == t.word)
                plain = &t;
        if (plain) {
            NameEntry& e = st.names[slot];
            e.NTTYPE = plain->type;
            e.NTLEN = plain->len;
            e.NTADR = offset;
            types[j] = plain->type;
            offset += plain->len;
        } else if (type == "STRING") {
            int n = 0;
            if (stringSize(st, n) == -1)
                return -1;
            // Passed by address: the pointer, the procedure's own copy and its byte view.
            st.names.setName(slot, p + "__ptr_@_" + proc);
            // The entry made first becomes the two-byte pointer, and the parameter's name passes
            // to the copy. For STRING * 10 at offset 9 the pointer takes 9 and 10, the copy takes
            // 11 bytes from 11 on, and the next parameter starts at 22.
            NameEntry& ptr = st.names[slot];
            ptr.NTTYPE = kTypeInteger;
            ptr.NTLEN = 2;
            ptr.NTADR = offset;
            NameEntry& s = param(NewEntry(st, p + "_@_" + proc));
            s.NTTYPE = kTypeString;
            s.NTLEN = static_cast<std::int16_t>(n + 1);
            s.NTADR = offset + 2;
            // The byte view lies at the same address as the copy, so it adds nothing to offset.
            // Its NTARGDEF[1] equals the length of the copy; the two must be changed together.
            NameEntry& a = param(NewEntry(st, p + "_A_@_" + proc));
            a.NTTYPE = kTypeByte;
            a.NTLEN = 1;
            a.NTADR = offset + 2;
            a.NTINDEX = 1;
            a.NTARGTYPE[1] = 1;
            a.NTARGDEF[1] = static_cast<std::int16_t>(n + 1);
            types[j] = kTypeString;
            // Remembers the pointer's entry rather than the copy's. The last loop stores it in
            // NTARGDEF for the STRING argument.
            pointers[j] = static_cast<std::int16_t>(slot);
            offset += n + 3;
        } else {
            return failInvalidType(st, type);
        }
        st.parameters.append(p);
        ++j;

        NextToken(st);
        if (st.Token == ")")
            break;
        if (st.Token != ",")
            return Fail(st, "Syntax Error !", "문법에러입니다. 코마를 찾을 수 없습니다.");
    }

    // Reads the token behind the closing bracket, which decides below between a result type, a
    // comment and the end of the line.
    NextToken(st);
    // The reference taken next is used to the end of the function. That holds only while no
    // further entry is made; stringSize just looks names up.
    const int entry = NewEntry(st, proc);
    NameEntry& e = st.names[entry];
    e.NTSPELLING.clear();
    e.NTAREA = proc;
    // LONG with four bytes is the default, for a SUB and for a FUNCTION without AS as well.
    e.NTTYPE = kTypeLong;
    e.NTADR = 0;
    e.NTLEN = 4;
    e.NTUSED = false;
    e.NTVALUE.clear();
    if (st.Token == "AS") {
        if (!st.ProcIsFunction)
            return Fail(st, "Syntax Error !  Can't use variable define at SUB command",
                        "문법에러 : SUB형에서는 변수선언을 할 수 없습니다.");
        NextToken(st);
        const std::string type = st.Token;
        if (type == "BYTE" || type == "WORD" || type == "INTEGER" || type == "LONG") {
            // Whole-number results all come back as LONG.
        } else if (type == "SINGLE") {
            e.NTTYPE = kTypeSingle;
        } else if (type == "STRING") {
            int n = 0;
            if (stringSize(st, n) == -1)
                return -1;
            // A STRING result gets its own place in the frame, right behind the parameters.
            // Without a size it takes 65 bytes, 64 and one more, and the frame grows by as much.
            e.NTTYPE = kTypeString;
            e.NTLEN = static_cast<std::int16_t>(n + 1);
            e.NTADR = offset;
            offset += n + 1;
        } else {
            return failInvalidType(st, type);
        }
        // Moves behind the result type, so that the check at the end sees the same kind of token
        // with and without AS.
        NextToken(st);
    }
    // By now offset includes a STRING result, so NTLOCALSIZE covers the whole frame laid out here.
    // TranslateSource later places the procedure's temporaries behind NTLOCALSIZE.
    e.NTKIND = st.ProcIsFunction ? kKindUserFunction : kKindUserSub;
    e.NTLOCALSIZE = static_cast<std::int16_t>(offset);
    e.NTINDEX = st.ProcedureStartIndex;
    e.NTARGN = static_cast<std::uint8_t>(j);
    // The argument rows of a procedure count from 0. For a STRING argument NTARGDEF holds the
    // index of its pointer entry.
    for (int k = 0; k < j; ++k) {
        e.NTARGTYPE[static_cast<std::size_t>(k)] = types[k];
        if (types[k] == kTypeString)
            e.NTARGDEF[static_cast<std::size_t>(k)] = pointers[k];
    }

    if (st.Token == "'" || st.Token.empty())
        return 0;
    return Fail(st,
                "Syntax error.  There is an unknown character at the end of FUNCTION or SUB declaration. ",
                "문법에러입니다. FUNCTION 또는 SUB 선언 뒷부분에 알수없는 문자가 있습니다. ", st.Token);
}

// Runs both passes over the same file, then places the temporaries and checks the memory. The
// first error ends the compile with -1 after its message has been shown, so callers need not
// report it again.
std::int16_t TranslateSource(CompilerState& st) {
    const std::string sourcePath = PreprocessedSourcePath(st).string();
    // Used once for each pass, since the reader only goes forward and each pass starts behind the
    // header. It shows its own message on failure and closes the source.
    auto openSource = [&]() -> bool {
        if (!st.sourceFile.open(sourcePath)) {
            st.sourceFile.close();
            st.message("Open Error:" + platform::fromDiskName(sourcePath), kCompileErrorTitle);
            return false;
        }
        // A file without its header end was not written by the preprocessor: refuse it.
        if (!SkipPreprocessedHeader(st)) {
            st.sourceFile.close();
            st.message(
                st.choose("Preprocessed file is incomplete:", "전처리 결과 파일이 올바르지 않습니다:") +
                    platform::fromDiskName(sourcePath),
                kCompileErrorTitle);
            return false;
        }
        return true;
    };

    st.resetBeforePass1();
    if (!openSource())
        return -1;

    // Pass 1: the headers of every SUB and FUNCTION, so that calls may precede definitions.
    try {
        while (!st.sourceFile.atEnd()) {
            ReadSourceLine(st);
            // DeclareProcedure only sets the message pair; showing it and closing the files is the
            // work of ShowLineError.
            if (DeclareProcedure(st) == -1) {
                ShowLineError(st);
                return -1;
            }
        }
    } catch (const std::exception& fault) {
        faultAsLineError(st, fault);
        ShowLineError(st);
        return -1;
    }
    st.sourceFile.close();

    if (!openSource())
        return -1;
    const std::filesystem::path asmPath = st.intermediateFile(kIntermediateAsmFile);
    if (!st.asmOut.open(asmPath)) {
        closeAll(st);
        st.message("Object File Open Error:" + platform::fromDiskName(asmPath.string()), kCompileErrorTitle);
        return -1;
    }

    // Pass 2: every statement.
    try {
        st.resetBeforePass2();
        st.TempNext = 0;
        while (!st.sourceFile.atEnd()) {
            WriteAsm(st, LineMarker(st.LineNo));
            ReadSourceLine(st);
            if (TranslateStatement(st) == -1) {
                ShowLineError(st);
                return -1;
            }
        }
    } catch (const std::exception& fault) {
        faultAsLineError(st, fault);
        ShowLineError(st);
        return -1;
    }
    // An endless loop at the end of the program: execution that gets this far stays here instead
    // of running on into whatever lies behind.
    WriteAsm(st, "_PROGRAM_REAL_END:");
    WriteAsm(st, "NOP");
    WriteAsm(st, "GOTO _PROGRAM_REAL_END");
    // A failed write leaves the stream in its error state, so one test covers everything written
    // since the file was opened. It is read before the files are closed.
    const bool written = st.asmOut.good();
    closeAll(st);
    if (!written) {
        st.message("Object File Write Error:" + platform::fromDiskName(asmPath.string()), kCompileErrorTitle);
        return -1;
    }

    st.endOfPass2();

    // Temporaries of a procedure live behind its frame.
    for (int i = 0; i < st.temps.count(); ++i) {
        // A temporary with an area holds an address relative to its procedure. With TempVadr 4 and
        // a frame of 14 bytes it moves to 18. One without an area keeps its address.
        TempEntry& t = st.temps[i];
        if (t.TempVAREA.empty())
            continue;
        int proc = FindName(st, t.TempVAREA);
        if (proc >= 0)
            t.TempVadr = static_cast<std::int16_t>(t.TempVadr + st.names[proc].NTLOCALSIZE);
    }
    // The area has to hold the temporary that reaches furthest; areas are not added up, so they
    // share the same space. One at 18 with 4 bytes ends at 22, and TempAreaSize becomes 30.
    int largest = 0;
    for (int i = 0; i < st.temps.count(); ++i)
        largest = std::max(largest, st.temps[i].TempVadr + st.temps[i].TempVLEN);
    st.target.TempAreaSize = static_cast<std::int16_t>(largest + 8);

    // The temporary area counts twice, beside a fixed 100 bytes. With 2048 bytes of data memory
    // and an area of 30 there are 1888 left, so a RamNext of 1900 is reported as 12 bytes too
    // many; exactly 1888 still fits.
    const std::int32_t available = st.target.DataMemorySize - 100 - 2 * st.target.TempAreaSize;
    if (st.target.RamNext > available) {
        st.message("System Variable Size Overflow :" + NumberText::decimal(st.target.RamNext - available) +
                       " Bytes",
                   kCompileErrorTitle);
        return -1;
    }
    return 0;
}

} // namespace kq::Compile
