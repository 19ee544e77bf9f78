// Line reading and CR LF writing of the intermediate files.
#include "ide/compiler/TextFile.h"

#include "platform/Folders.h"

namespace kq {

bool LineReader::open(const std::filesystem::path& path) {
    close();
    // After a failed read the object stays closed and empty, so atEnd() is true and a reading loop
    // ends at once.
    if (!platform::readFile(path, text_)) {
        text_.clear();
        return false;
    }
    pos_ = 0;
    open_ = true;
    return true;
}

void LineReader::openText(std::string text) {
    text_ = std::move(text);
    pos_ = 0;
    open_ = true;
}

void LineReader::close() {
    text_.clear();
    pos_ = 0;
    open_ = false;
}

std::string LineReader::readLine() {
    if (atEnd())
        return {};
    // With "A\r\nB" the first call stops at the CR, skips the LF as well and leaves pos_ on the B.
    // "A\n\nB" gives an empty line between the two.
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        std::string line = text_.substr(pos_);
        pos_ = text_.size();
        return line;
    }
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    return line;
}

bool LineWriter::open(const std::filesystem::path& path) {
    close();
    out_.clear();
    // Binary mode keeps the platform from changing the line ends that writeLine puts out itself.
    out_.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void LineWriter::close() {
    if (out_.is_open())
        out_.close();
}

} // namespace kq
