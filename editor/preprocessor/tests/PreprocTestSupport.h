// What the preprocessor tests share: a project folder, a run against it, and expected texts
// built from the message table written out in UTF-8 and converted with iconv.
#pragma once

#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kq::edt::test {

// "\n" of a test's source text becomes the CR LF that ends a line.
std::string src(std::string_view text);
std::string crlf(std::initializer_list<std::string> lines);
std::string toCp949(std::string_view utf8);
std::string toCp932(std::string_view utf8);
std::string toUtf8FromCp949(std::string_view cp949);
std::string lowerAscii(std::string text);
// Joins pieces by appending (g++ 12 at -O3 warns falsely on "literal" + std::to_string(n)).
template <class... Parts> std::string cat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// The expected record of an error, from the message table as users read it.
std::string expectedError(int number);
std::string expectedError(int number, std::string_view key, long line);
// Error 3 with the placeholder replaced.
std::string expectedSubFileError(std::string_view path, std::string_view key, long line);

// A project folder "proj" in a temporary folder; the output file is proj/prog.$$$.
class PreprocTest : public ::testing::Test {
public:
    kq::testing::TempDir dir;
    CEdtSystemLibrary library;
    std::string sysLibPath;

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string outputPath() const { return path("proj/prog.$$$"); }
    // The key a file gets: its full path, lower-cased.
    std::string key(const std::string& name) const { return lowerAscii(path(name)); }
    void file(const std::string& name, std::string_view text) const { dir.write(name, src(text)); }
    std::string run(std::string_view text, int codePage = 949);
    std::string output() const { return kq::testing::readFile(outputPath()); }
    bool written() const { return dir.exists("proj/prog.$$$"); }
    // The whole file of a run that included nothing and used no library routine.
    static std::string editorOnly(std::initializer_list<std::string> records);
    static std::string editorOnly(const std::vector<std::string>& records);
};

// A program of the editor alone and what its run must give: the record lines written, or the
// error number and the editor line it names (errors 8, 21 and 2 name none: line 0).
struct ProgramCase {
    const char* name;
    std::string program;
    std::vector<std::string> records;
    int error = 0;
    long line = 0;
};
inline std::ostream& operator<<(std::ostream& os, const ProgramCase& c) {
    return os << c.name;
}

// Runs the case in a fresh project folder and compares the whole file or the whole record.
void checkProgram(PreprocTest& fixture, const ProgramCase& c);

} // namespace kq::edt::test
