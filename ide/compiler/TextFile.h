// Line-at-a-time reading and writing of the compiler's intermediate text files (CR LF lines).
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace kq {

// Reads a whole file at open and hands it out line by line. A line ends at CR LF, at a lone
// CR or at a lone LF; a final line end does not make an empty last line.
class LineReader {
public:
    bool open(const std::filesystem::path& path);
    void openText(std::string text); // the same over text in memory
    void close();
    bool isOpen() const { return open_; }
    bool atEnd() const { return !open_ || pos_ >= text_.size(); }
    // The next line without its end; the empty text at the end of the file.
    std::string readLine();

private:
    std::string text_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// Writes text with CR LF line ends; the file is created or truncated at open.
class LineWriter {
public:
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return out_.is_open(); }
    void write(const std::string& text) { out_ << text; }
    void writeLine(const std::string& text) { out_ << text << "\r\n"; }
    void endLine() { out_ << "\r\n"; }
    bool good() const { return out_.good(); }

private:
    std::ofstream out_;
};

} // namespace kq
