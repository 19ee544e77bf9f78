// The listing and the error lines it carries.
#include "tools/kqsingle/AssemblerCore.h"

#include <algorithm>
#include <cstdio>

namespace kq::assembler::detail {

// Keeps one record per source line that is listed or has an error, and prints the records as the
// listing. Each root line gets its own ordinal here; reserving code and reporting errors then fill
// in its entry, which is made on demand if the line had none. entryByOrdinal_ holds indexes into
// entries_, and listingText sorts entries_, so errors must be recorded before the listing is made.
void Assembler::beginRoot(int file, std::size_t line) {
    rootFile_ = file;
    rootLine_ = line;
    ++rootOrdinal_;
    currentEntry_ = kNoEntry;
    macroLineNo_ = 0;
    if (options_.listing && file == 0) {
        currentEntry_ = newEntry(file, line, true);
    }
}

std::size_t Assembler::newEntry(int file, std::size_t line, bool listed) {
    // Segment -1 with an empty range means no code yet; noteCode sets it when the line first
    // places some.
    entries_.push_back(Entry{rootOrdinal_, file, line, listed, -1, 0, 0, {}});
    entryByOrdinal_.emplace(rootOrdinal_, entries_.size() - 1);
    return entries_.size() - 1;
}

std::size_t Assembler::entryForRoot() {
    if (currentEntry_ == kNoEntry) {
        // Keeping the new entry as the current one also means that code placed later by this line
        // is noted and shown beside its error.
        currentEntry_ = entryFor(rootOrdinal_, rootFile_, rootLine_);
    }
    return currentEntry_;
}

// The entry of a root line, made when the line first needs one (an error found late, by a fix-up).
std::size_t Assembler::entryFor(std::size_t ordinal, int file, std::size_t line) {
    auto it = entryByOrdinal_.find(ordinal);
    if (it != entryByOrdinal_.end()) {
        return it->second;
    }
    entries_.push_back(Entry{ordinal, file, line, false, -1, 0, 0, {}});
    entryByOrdinal_.emplace(ordinal, entries_.size() - 1);
    return entries_.size() - 1;
}

std::string Assembler::placeText(int file, std::size_t line, const std::string& context) const {
    if (file < 0) {
        return "end of source";
    }
    // Lines are counted from 0 inside and from 1 in messages.
    return sources_[static_cast<std::size_t>(file)]->name + " line " + std::to_string(line + 1) + context;
}

std::string Assembler::macroContext() const {
    std::string w;
    if (macroDepth_ == 0) {
        return w;
    }
    for (const auto& fr : frames_) {
        if (fr.isMacro) {
            w += ", macro " + fr.macro->name + " line " + std::to_string(fr.next);
        }
    }
    return w;
}

void Assembler::errorAt(std::size_t entry, const std::string& message, const std::string& where) {
    if (stopped_) {
        return;
    }
    recordError(entry, message, where);
    // Tested after recording, so the error that reaches the limit is kept and "Too many errors"
    // follows it.
    if (errorCount_ >= kMaxErrors) {
        stop("Too many errors");
    }
}

// An error after which nothing more is read or reported: a runaway recursion or expansion would
// otherwise repeat it without end.
void Assembler::stop(const std::string& message) {
    if (!stopped_) {
        // Records directly rather than through errorAt, which could call back into stop() before
        // stopped_ is set.
        recordError(entryForRoot(), message, whereText());
        stopped_ = true;
    }
}

void Assembler::recordError(std::size_t entry, const std::string& message, const std::string& where) {
    ++errorCount_;
    Entry& e = entries_[entry];
    // The two listing lines go below the source line, while messages_ gets the same error as a
    // single line led by its place.
    e.errors.push_back("*** Error: " + message);
    e.errors.push_back("*** at " + where);
    messages_.push_back(where + ": error: " + message);
}

std::string Assembler::listingText() {
    // Errors found by fix-ups can append entries for early lines at the end; sorting by ordinal
    // puts them back in reading order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.ordinal < b.ordinal; });
    std::string out = "kqsingle AVR assembler listing of " + sources_[0]->name + "\n\n";
    out += "  Line  Addr    Code            Source\n";
    char buf[64];
    for (const Entry& e : entries_) {
        if (e.file >= 0 && (e.listed || !e.errors.empty())) {
            std::string code;
            std::string addr;
            if (e.segment >= 0 && e.codeEnd > e.codeStart) {
                const auto& bytes = segments_[static_cast<std::size_t>(e.segment)].bytes;
                // Addresses are shown in words: byte offset 0x20 prints as 000010.
                std::snprintf(buf, sizeof buf, "%06zX", e.codeStart / 2);
                addr = buf;
                std::size_t shown = 0;
                // Words are stored low byte first, so bytes 0C 94 print as 940C. After three
                // words, which fill the 15-character column, the rest becomes "...".
                for (std::size_t k = e.codeStart; k + 1 < e.codeEnd && k + 1 < bytes.size(); k += 2) {
                    if (shown == 3) {
                        code += "...";
                        break;
                    }
                    std::snprintf(buf, sizeof buf, "%02X%02X ", bytes[k + 1], bytes[k]);
                    code += buf;
                    ++shown;
                }
            }
            const auto& src = *sources_[static_cast<std::size_t>(e.file)];
            std::snprintf(buf, sizeof buf, "%6zu  %-6s  %-15s ", e.line + 1, addr.c_str(), code.c_str());
            out += buf;
            out += src.line(e.line);
            out += '\n';
        }
        for (const auto& line : e.errors) {
            out += line;
            out += '\n';
        }
    }
    std::size_t total = 0;
    for (const auto& seg : segments_) {
        // Counts the full size of each segment, so gaps left by ORG are included.
        total += seg.bytes.size();
    }
    out += "\nErrors: " + std::to_string(errorCount_) + "\n";
    out += "Code bytes: " + std::to_string(total) + "\n";
    return out;
}

} // namespace kq::assembler::detail
