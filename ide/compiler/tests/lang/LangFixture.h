// A compile in a temporary folder: the preprocessed file written from program lines, a recording
// host, and readers for the intermediate files.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ide/compiler/CompileProgram.h"
#include "ide/compiler/CompilerState.h"
#include "ide/compiler/LiteralOperand.h"
#include "ide/compiler/TranslateSource.h"
#include "ide/compiler/tests/RecordingHost.h"
#include "testing/TempDir.h"

namespace kq::testing {

// A line of the preprocessed file: the user's own text unless `file` names another file number.
struct SourceLine {
    std::string text;
    int line = 0; // 0: numbered 1, 2, 3 ... in order
    std::string file = "00";
};

class LangTest : public ::testing::Test {
protected:
    LangTest() : st(&host, dir.path()) {
        st.resetAtIdeStart();
        st.projectPath = (dir.path() / "prog.KQb").string();
    }

    // Writes the preprocessed file the way the preprocessor does (CR LF, no line end at the end).
    void writeSource(const std::vector<SourceLine>& lines,
                     const std::vector<std::string>& aliasLines = {"F00=*"}) {
        std::string text = "%file alias";
        for (const std::string& a : aliasLines)
            text += "\r\n" + a;
        text += "\r\n%preprocessed source";
        int n = 0;
        for (const SourceLine& l : lines) {
            ++n;
            std::string num = std::to_string(l.line ? l.line : n);
            text += "\r\nF" + l.file + std::string(6 - num.size(), '0') + num + l.text;
        }
        writeFile(dir.path() / "prog.$$$", text);
    }
    void writeProgram(const std::vector<std::string>& lines) {
        std::vector<SourceLine> src;
        for (const std::string& l : lines)
            src.push_back({l});
        writeSource(src);
    }

    std::int16_t translate(const std::vector<std::string>& lines) {
        writeProgram(lines);
        st.resetAtCompileStart(); // what the driver does first
        return Compile::TranslateSource(st);
    }
    std::int16_t compile(const std::vector<std::string>& lines) {
        writeProgram(lines);
        return Compile::CompileProgram(st);
    }

    std::string file(const std::string& name) const { return readFile(dir.path() / name); }

    // The lines of vzcbpasm.txt without line markers, comments and the closing block.
    std::vector<std::string> code() const {
        std::vector<std::string> out;
        std::istringstream in(file("vzcbpasm.txt"));
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            if (l.rfind("<line", 0) == 0 || l.rfind("'", 0) == 0)
                continue;
            if (l == "_PROGRAM_REAL_END:" || l == "NOP" || l == "GOTO _PROGRAM_REAL_END")
                continue;
            out.push_back(l);
        }
        return out;
    }

    // Operand texts of NameTable entries and temporaries, looked up rather than assumed.
    std::string var(const std::string& name) const { return Compile::IndexOperand('@', st.names.find(name)); }
    std::string arr(const std::string& name) const { return Compile::IndexOperand('#', st.names.find(name)); }
    static std::string tmp(int i) { return Compile::IndexOperand('!', i); }

    std::string lastMessage() const {
        return host.messages.empty() ? std::string() : host.messages.back().text;
    }

    TempDir dir;
    RecordingHost host;
    CompilerState st;
};

} // namespace kq::testing
