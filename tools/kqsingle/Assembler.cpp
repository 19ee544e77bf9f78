// The assembler: one pass over the source with fix-ups for forward references, then the listing.
#include "tools/kqsingle/Assembler.h"
#include "tools/kqsingle/Ascii.h"

#include "tools/kqsingle/AvrInstructions.h"
#include "tools/kqsingle/Expression.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kq::assembler {
namespace {

constexpr int kMaxMacroDepth = 64;
// After this many errors the rest of the source is not read: more would only bury the first ones.
constexpr int kMaxErrors = 1000;
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxDefineDepth = 32;
// A segment may not outgrow the 22-bit word address space of JMP and CALL.
constexpr std::size_t kMaxSegmentBytes = 0x800000;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool isIdentStart(char c) {
    return isNameStart(c);
}
constexpr bool isIdentChar(char c) {
    return isNameChar(c);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = (asciiUpper(c));
    }
    return out;
}

void upperInto(std::string_view s, std::string& out) {
    out.assign(s);
    for (char& c : out) {
        c = (asciiUpper(c));
    }
}

// The code part of a line: everything before a ";" that is not inside quotes.
std::string_view stripComment(std::string_view line) {
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'' && i + 2 < line.size() && line[i + 2] == '\'') {
            i += 2; // a character constant such as ';'
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits operands at commas that are outside parentheses and quotes.
void splitOperands(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    text = trim(text);
    if (text.empty()) {
        return;
    }
    int depth = 0;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'' && i + 2 < text.size() && text[i + 2] == '\'') {
            i += 2;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.push_back(trim(text.substr(start)));
}

// Directives that may stand in the first column without being taken for a label.
bool isColumnOneDirective(std::string_view word) {
    static const std::string_view kWords[] = {
        "NAME", "MODULE", "END",  "ENDMOD", "RSEG", "ORG",   "COL",   "PAGSIZ", "PAGE", "TITL", "STITL",
        "IF",   "ELSEIF", "ELSE", "ENDIF",  "ENDM", "EXITM", "LOCAL", "DB",     "DW",   "DS",   "EVEN"};
    if (word.size() > 8) {
        return false;
    }
    char buf[8];
    for (std::size_t i = 0; i < word.size(); ++i) {
        buf[i] = asciiUpper(word[i]);
    }
    const std::string_view up(buf, word.size());
    if (up.substr(0, 3) == "LST") {
        return true;
    }
    for (auto w : kWords) {
        if (w == up) {
            return true;
        }
    }
    return false;
}

// Compares a word with an upper-case keyword, ignoring the word's case.
bool equalsUpper(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (asciiUpper(word[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

// Words that the expression parser takes as operators, so that a lone one is not a symbol.
bool isOperatorWord(std::string_view w) {
    if (w.size() > 5) {
        return false;
    }
    char buf[5];
    for (std::size_t i = 0; i < w.size(); ++i) {
        buf[i] = asciiUpper(w[i]);
    }
    const std::string_view up(buf, w.size());
    for (std::string_view op :
         {"LOW", "HIGH", "LWRD", "HWRD", "BYTE2", "BYTE3", "NOT", "AND", "OR", "XOR", "MOD", "SHL", "SHR"}) {
        if (up == op) {
            return true;
        }
    }
    return false;
}

bool isDefinitionWord(const std::string& w) {
    return w == std::string_view("EQU") || w == std::string_view("VAR") || w == std::string_view("SET") ||
           w == std::string_view("=") || w == std::string_view("ASSIGN") || w == std::string_view("DEFINE");
}

struct Fields {
    std::string_view label;
    std::string_view op;
    std::string_view operands;
};

Fields parseFields(std::string_view code) {
    Fields f;
    std::size_t i = 0;
    auto readWord = [&](bool stopAtColon) {
        const std::size_t start = i;
        if (i < code.size() && code[i] == '=') {
            return code.substr(i++, 1);
        }
        while (i < code.size() && !isBlank(code[i]) && code[i] != '\r' && !(stopAtColon && code[i] == ':') &&
               code[i] != '=') {
            ++i;
        }
        return code.substr(start, i - start);
    };
    auto skip = [&] {
        while (i < code.size() && (isBlank(code[i]) || code[i] == '\r')) {
            ++i;
        }
    };
    if (!code.empty() && !isBlank(code[0])) {
        std::string_view first = readWord(true);
        const bool colon = i < code.size() && code[i] == ':';
        if (colon) {
            ++i;
        }
        if (!colon && isColumnOneDirective(first)) {
            f.op = first;
            skip();
            f.operands = trim(code.substr(i));
            return f;
        }
        f.label = first;
    }
    skip();
    std::string_view op = readWord(true);
    if (i < code.size() && code[i] == ':' && f.label.empty() && !op.empty()) {
        ++i; // an indented label written with its colon
        f.label = op;
        skip();
        op = readWord(false);
    }
    f.op = op;
    skip();
    f.operands = trim(code.substr(i));
    return f;
}

std::optional<int> parseRegister(std::string_view text) {
    text = trim(text);
    if (text.size() == 2) {
        const char a = (asciiUpper(text[0]));
        const char b = (asciiUpper(text[1]));
        if ((a == 'X' || a == 'Y' || a == 'Z') && (b == 'L' || b == 'H')) {
            return 26 + (a - 'X') * 2 + (b == 'H' ? 1 : 0);
        }
    }
    if (text.size() < 2 || text.size() > 3 || (text[0] != 'R' && text[0] != 'r')) {
        return std::nullopt;
    }
    int n = 0;
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (!isAsciiDigit(text[k])) {
            return std::nullopt;
        }
        n = n * 10 + (text[k] - '0');
    }
    if (text.size() == 3 && text[1] == '0') {
        return std::nullopt;
    }
    return n <= 31 ? std::optional<int>(n) : std::nullopt;
}

struct SourceFile {
    std::string path;
    std::string name; // as shown in messages: the last path component
    std::string text;
    std::vector<std::uint32_t> lineStarts; // byte offset of each line in text

    std::size_t lineCount() const { return lineStarts.size(); }
    std::string_view line(std::size_t i) const {
        const std::string_view all(text);
        const std::size_t start = lineStarts[i];
        // The next line's start sits just past this line's end; only the last line is searched.
        std::size_t end = i + 1 < lineStarts.size() ? lineStarts[i + 1] - 1 : all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view l = all.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') {
            l.remove_suffix(1);
        }
        return l;
    }
};

struct Macro {
    std::string name;
    std::vector<std::string> body;
};

struct Frame {
    bool isMacro = false;
    int file = -1;        // file frames
    std::size_t next = 0; // next line (file) or body line (macro)
    const Macro* macro = nullptr;
    std::vector<std::string> args;
    std::unordered_map<std::string, std::string> locals; // upper-case name -> expansion-unique name
    std::size_t condDepth = 0;
};

struct Symbol {
    std::string name;
    enum class Kind { Undefined, Label, Fixed, Variable } kind = Kind::Undefined;
    std::int64_t value = 0;
    int segment = -1;
};

struct Segment {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::size_t pc = 0; // byte offset of the next code
};

struct Condition {
    bool parentActive;
    bool active;
    bool taken;
    bool sawElse;
};

struct Fixup {
    int segment;
    std::uint32_t offset; // byte offset of the instruction
    Field field;
    int file; // the root line of the statement, for errors
    std::uint32_t line;
    std::size_t ordinal;
    int context; // index of the macro context text, -1 outside macro expansions
    Rpn expression;
};

// One source line of the listing: every line of the main file, and any line of an included file that
// has an error.
struct Entry {
    std::size_t ordinal;
    int file;
    std::size_t line; // 0-based
    bool listed;      // a line of the main file
    int segment = -1;
    std::size_t codeStart = 0;
    std::size_t codeEnd = 0;
    std::vector<std::string> errors; // pairs of error text lines
};

class Assembler : public SymbolLookup {
public:
    Assembler(const AssemblerOptions& options, FileAccess& files) : options_(options), files_(files) {}

    AssemblyResult run() {
        auto text = files_.read(options_.sourcePath);
        if (!text) {
            AssemblyResult r;
            r.errorCount = 1;
            r.messages.push_back(options_.sourcePath + ": error: Cannot open source file");
            return r;
        }
        const int main = addFile(options_.sourcePath, std::move(*text));
        // Room for the usual share of forward references, so that the lists do not copy themselves
        // while they grow; untouched room costs no memory.
        fixups_.reserve(sources_[0]->lineCount() / 4);
        relocations_.reserve(sources_[0]->lineCount() / 8);
        pushFile(main);
        loop();
        finish();
        return buildResult();
    }

    std::optional<Value> lookup(std::string_view name) override {
        upperInto(name, scratch_);
        auto it = symbolIndex_.find(scratch_);
        if (it != symbolIndex_.end()) {
            const Symbol& s = symbols_[it->second];
            if (s.kind != Symbol::Kind::Undefined) {
                return Value{s.value, s.segment, {}};
            }
        }
        if (!allowForward_) {
            return std::nullopt;
        }
        if (parseRegister(name)) {
            return std::nullopt;
        }
        const std::size_t id = symbolId(scratch_, name);
        Value v;
        v.rpn.push_back({RpnItem::Op::Symbol, static_cast<std::int64_t>(id)});
        return v;
    }

private:
    // ---- sources and frames -------------------------------------------------------------------------

    int addFile(const std::string& path, std::string text) {
        auto f = std::make_unique<SourceFile>();
        f->path = path;
        const auto slash = path.rfind('/');
        f->name = slash == std::string::npos ? path : path.substr(slash + 1);
        f->text = std::move(text);
        std::string_view all(f->text);
        if (all.size() >= 0xFFFFFFFFu) {
            error("Source file too large: " + f->name);
            all = all.substr(0, 0);
        }
        f->lineStarts.reserve(all.size() / 16 + 1); // a guess at the line count that spares most regrowth
        std::size_t start = 0;
        while (start < all.size()) {
            f->lineStarts.push_back(static_cast<std::uint32_t>(start));
            const std::size_t end = all.find('\n', start);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        sources_.push_back(std::move(f));
        return static_cast<int>(sources_.size() - 1);
    }

    void pushFile(int file) {
        Frame fr;
        fr.file = file;
        fr.condDepth = conds_.size();
        frames_.push_back(std::move(fr));
        ++includeDepth_;
    }

    void loop() {
        std::string macroLine;
        while (!frames_.empty() && !ended_ && !stopped_) {
            if (++linesProcessed_ > options_.maxLines) {
                stop("Source too large after includes and macro expansion: over " +
                     std::to_string(options_.maxLines) + " lines");
                break;
            }
            Frame& fr = frames_.back();
            if (fr.isMacro) {
                if (fr.next >= fr.macro->body.size()) {
                    closeMacroFrame();
                    continue;
                }
                expandBodyLine(fr, fr.macro->body[fr.next], macroLine);
                ++fr.next;
                ++macroLineNo_;
                processLine(macroLine);
            } else {
                const SourceFile& src = *sources_[static_cast<std::size_t>(fr.file)];
                if (fr.next >= src.lineCount()) {
                    if (conds_.size() > fr.condDepth) {
                        error("IF without ENDIF in " + src.name);
                        conds_.resize(fr.condDepth);
                    }
                    frames_.pop_back();
                    --includeDepth_;
                    continue;
                }
                beginRoot(fr.file, fr.next);
                const std::string_view line = src.line(fr.next);
                ++fr.next;
                processLine(line);
            }
        }
    }

    void closeMacroFrame() {
        Frame& fr = frames_.back();
        if (conds_.size() > fr.condDepth) {
            error("IF without ENDIF in macro " + fr.macro->name);
            conds_.resize(fr.condDepth);
        }
        frames_.pop_back();
        --macroDepth_;
    }

    // A body line with its parameters and LOCAL names put in.
    void expandBodyLine(const Frame& fr, const std::string& body, std::string& out) {
        out.clear();
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c == '\\' && i + 1 < body.size() && body[i + 1] >= '1' && body[i + 1] <= '9') {
                const std::size_t n = static_cast<std::size_t>(body[i + 1] - '1');
                if (n < fr.args.size()) {
                    out += fr.args[n];
                }
                ++i;
            } else {
                out += c;
            }
        }
        if (fr.locals.empty()) {
            return;
        }
        std::string replaced;
        replaced.reserve(out.size() + 16);
        std::size_t i = 0;
        std::string key;
        while (i < out.size()) {
            const char c = out[i];
            if (c == '"') {
                const std::size_t end = out.find('"', i + 1);
                const std::size_t stop = end == std::string::npos ? out.size() : end + 1;
                replaced.append(out, i, stop - i);
                i = stop;
            } else if (isAsciiDigit(c)) {
                const std::size_t start = i;
                while (i < out.size() && isAsciiAlnum(out[i])) {
                    ++i;
                }
                replaced.append(out, start, i - start);
            } else if (isIdentStart(c)) {
                const std::size_t start = i;
                while (i < out.size() && isIdentChar(out[i])) {
                    ++i;
                }
                upperInto(std::string_view(out).substr(start, i - start), key);
                auto it = fr.locals.find(key);
                if (it != fr.locals.end()) {
                    replaced += it->second;
                } else {
                    replaced.append(out, start, i - start);
                }
            } else {
                replaced += c;
                ++i;
            }
        }
        out.swap(replaced);
    }

    // ---- listing entries and errors ---------------------------------------------------------------------

    void beginRoot(int file, std::size_t line) {
        rootFile_ = file;
        rootLine_ = line;
        ++rootOrdinal_;
        currentEntry_ = kNoEntry;
        macroLineNo_ = 0;
        if (options_.listing && file == 0) {
            currentEntry_ = newEntry(file, line, true);
        }
    }

    std::size_t newEntry(int file, std::size_t line, bool listed) {
        entries_.push_back(Entry{rootOrdinal_, file, line, listed, -1, 0, 0, {}});
        entryByOrdinal_.emplace(rootOrdinal_, entries_.size() - 1);
        return entries_.size() - 1;
    }

    std::size_t entryForRoot() {
        if (currentEntry_ == kNoEntry) {
            currentEntry_ = entryFor(rootOrdinal_, rootFile_, rootLine_);
        }
        return currentEntry_;
    }

    // The entry of a root line, made when the line first needs one (an error found late, by a fix-up).
    std::size_t entryFor(std::size_t ordinal, int file, std::size_t line) {
        auto it = entryByOrdinal_.find(ordinal);
        if (it != entryByOrdinal_.end()) {
            return it->second;
        }
        entries_.push_back(Entry{ordinal, file, line, false, -1, 0, 0, {}});
        entryByOrdinal_.emplace(ordinal, entries_.size() - 1);
        return entries_.size() - 1;
    }

    std::string whereText() const { return placeText(rootFile_, rootLine_, macroContext()); }

    std::string placeText(int file, std::size_t line, const std::string& context) const {
        if (file < 0) {
            return "end of source";
        }
        return sources_[static_cast<std::size_t>(file)]->name + " line " + std::to_string(line + 1) + context;
    }

    std::string macroContext() const {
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

    void error(const std::string& message) { errorAt(entryForRoot(), message, whereText()); }

    void errorAt(std::size_t entry, const std::string& message, const std::string& where) {
        if (stopped_) {
            return;
        }
        recordError(entry, message, where);
        if (errorCount_ >= kMaxErrors) {
            stop("Too many errors");
        }
    }

    // An error after which nothing more is read or reported: a runaway recursion or expansion would
    // otherwise repeat it without end.
    void stop(const std::string& message) {
        if (!stopped_) {
            recordError(entryForRoot(), message, whereText());
            stopped_ = true;
        }
    }

    void recordError(std::size_t entry, const std::string& message, const std::string& where) {
        ++errorCount_;
        Entry& e = entries_[entry];
        e.errors.push_back("*** Error: " + message);
        e.errors.push_back("*** at " + where);
        messages_.push_back(where + ": error: " + message);
    }

    // ---- line processing ----------------------------------------------------------------------------

    bool active() const { return conds_.empty() || conds_.back().active; }

    void processLine(std::string_view raw) {
        if (recording_) {
            recordLine(raw);
            return;
        }
        const std::string_view code = stripComment(raw);
        if (trim(code).empty()) {
            return;
        }
        Fields f = parseFields(code);
        upperInto(f.op, op_);
        // Every structural keyword starts with I, E or L; most lines are instructions and skip the tests.
        const char first = op_.empty() ? '\0' : op_[0];
        const bool structural = first == 'I' || first == 'E' || first == 'L';
        if (structural && (op_ == std::string_view("IF") || op_ == std::string_view("ELSEIF") ||
                           op_ == std::string_view("ELSE") || op_ == std::string_view("ENDIF"))) {
            conditional(f.operands);
            return;
        }
        if (!active()) {
            return;
        }
        const std::string_view trimmed = trim(code);
        if (code[0] == '$') {
            include(trim(code.substr(1)));
            return;
        }
        if (trimmed[0] == '#') {
            hashDirective(trimmed);
            return;
        }
        if (!f.label.empty() && equalsUpper(f.op, "MACRO")) {
            startMacro(f.label);
            return;
        }
        if (structural && op_ == std::string_view("ENDM")) {
            error("ENDM without MACRO");
            return;
        }
        if (structural && op_ == std::string_view("EXITM")) {
            exitMacro();
            return;
        }
        if (structural && op_ == std::string_view("LOCAL")) {
            localNames(f.operands);
            return;
        }
        if (!op_.empty() && !macros_.empty()) {
            auto m = macros_.find(op_);
            if (m != macros_.end()) {
                if (!f.label.empty()) {
                    defineLabel(f.label);
                }
                callMacro(m->second, f.operands);
                return;
            }
        }
        if (!defines_.empty()) {
            substituted_.clear();
            if (substituteDefines(code, substituted_, 0)) {
                const std::string line = substituted_;
                statement(line);
                return;
            }
        }
        statementFields(f, true);
    }

    void statement(std::string_view code) {
        Fields f = parseFields(code);
        upperInto(f.op, op_);
        auto m = macros_.find(op_);
        if (!op_.empty() && m != macros_.end()) {
            if (!f.label.empty()) {
                defineLabel(f.label);
            }
            callMacro(m->second, f.operands);
            return;
        }
        statementFields(f);
    }

    // Replaces #define names by their text, by whole words, outside strings. Returns whether anything
    // was replaced.
    bool substituteDefines(std::string_view in, std::string& out, int depth) {
        bool changed = false;
        std::size_t i = 0;
        std::string key;
        while (i < in.size()) {
            const char c = in[i];
            if (c == '"') {
                const std::size_t end = in.find('"', i + 1);
                const std::size_t stop = end == std::string_view::npos ? in.size() : end + 1;
                out.append(in.substr(i, stop - i));
                i = stop;
            } else if (c == '\'' && i + 2 < in.size() && in[i + 2] == '\'') {
                out.append(in.substr(i, 3));
                i += 3;
            } else if (isAsciiDigit(c)) {
                const std::size_t start = i;
                while (i < in.size() && isAsciiAlnum(in[i])) {
                    ++i;
                }
                out.append(in.substr(start, i - start));
            } else if (isIdentStart(c)) {
                const std::size_t start = i;
                while (i < in.size() && isIdentChar(in[i])) {
                    ++i;
                }
                const std::string_view word = in.substr(start, i - start);
                upperInto(word, key);
                auto it = defines_.find(key);
                if (it != defines_.end() && expanding_.count(key) == 0) {
                    if (depth >= kMaxDefineDepth) {
                        error("#define nested too deeply: " + std::string(word));
                        out.append(word);
                        continue;
                    }
                    expanding_.insert(key);
                    const std::string replacement = it->second;
                    substituteDefines(replacement, out, depth + 1);
                    expanding_.erase(key);
                    changed = true;
                } else {
                    out.append(word);
                }
            } else {
                out += c;
                ++i;
            }
        }
        return changed;
    }

    void conditional(std::string_view operands) {
        if (op_ == std::string_view("IF")) {
            const bool parent = active();
            const bool v = parent && condition(operands);
            conds_.push_back({parent, v, v, false});
            return;
        }
        if (conds_.size() <= currentCondFloor()) {
            error(op_ + " without IF");
            return;
        }
        Condition& c = conds_.back();
        if (op_ == std::string_view("ENDIF")) {
            conds_.pop_back();
        } else if (c.sawElse) {
            error(op_ + " after ELSE");
        } else if (op_ == std::string_view("ELSE")) {
            c.sawElse = true;
            c.active = c.parentActive && !c.taken;
            c.taken = true;
        } else { // ELSEIF
            c.active = false;
            if (c.parentActive && !c.taken) {
                c.active = condition(operands);
                c.taken = c.active;
            }
        }
    }

    // Conditions opened inside a macro expansion or an include belong to it.
    std::size_t currentCondFloor() const { return frames_.empty() ? 0 : frames_.back().condDepth; }

    bool condition(std::string_view text) {
        std::string code(text);
        if (!defines_.empty()) {
            std::string out;
            if (substituteDefines(text, out, 0)) {
                code = out;
            }
        }
        if (trim(code).empty()) {
            error("Missing condition");
            return false;
        }
        std::string err;
        allowForward_ = false;
        auto r = evaluateExpression(code, *this, err);
        if (!r) {
            error(err);
            return false;
        }
        if (r->isString) {
            error("A string is not a condition");
            return false;
        }
        if (!r->value.isAbsolute()) {
            error("A condition must not depend on a code address");
            return false;
        }
        return r->value.number != 0;
    }

    void include(std::string_view name) {
        if (name.empty()) {
            error("Missing include file name");
            return;
        }
        if (includeDepth_ >= kMaxIncludeDepth) {
            stop("Includes nested too deeply");
            return;
        }
        const std::string wanted(name);
        std::optional<std::string> path;
        std::string from;
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            if (!it->isMacro) {
                from = folderOf(sources_[static_cast<std::size_t>(it->file)]->path);
                break;
            }
        }
        path = files_.find(from, wanted);
        for (std::size_t i = 0; !path && i < options_.includeDirs.size(); ++i) {
            path = files_.find(options_.includeDirs[i], wanted);
        }
        if (!path) {
            error("Cannot open include file " + wanted);
            return;
        }
        auto text = files_.read(*path);
        if (!text) {
            error("Cannot read include file " + wanted);
            return;
        }
        pushFile(addFile(*path, std::move(*text)));
    }

    void hashDirective(std::string_view text) {
        std::size_t i = 1;
        while (i < text.size() && isIdentChar(text[i])) {
            ++i;
        }
        const std::string word = upper(text.substr(1, i - 1));
        const std::string_view rest = trim(text.substr(i));
        if (word == "INCLUDE") {
            std::string_view name = rest;
            if (name.size() >= 2 && ((name.front() == '"' && name.back() == '"') ||
                                     (name.front() == '<' && name.back() == '>'))) {
                name = name.substr(1, name.size() - 2);
            }
            include(trim(name));
            return;
        }
        std::size_t n = 0;
        while (n < rest.size() && isIdentChar(rest[n])) {
            ++n;
        }
        if (n == 0 || !isIdentStart(rest[0])) {
            error("#" + word + " needs a name");
            return;
        }
        const std::string name = upper(rest.substr(0, n));
        if (word == "DEFINE") {
            defines_[name] = std::string(trim(rest.substr(n)));
        } else if (word == "UNDEF") {
            defines_.erase(name);
        } else {
            error("Unknown directive #" + word);
        }
    }

    // ---- macros -------------------------------------------------------------------------------------

    void startMacro(std::string_view name) {
        recording_ = true;
        recordDepth_ = 1;
        recordName_ = upper(name);
        recorded_ = Macro{recordName_, {}};
        // A macro may take an instruction's name (the ladder's NOP is an empty macro): macros are
        // looked up first. A register name would make operands ambiguous, so it stays refused.
        if (parseRegister(name)) {
            error("Macro name is a register: " + std::string(name));
        }
    }

    void recordLine(std::string_view raw) {
        const std::string_view code = stripComment(raw);
        const Fields f = parseFields(code);
        const std::string op = upper(f.op);
        if (op == std::string_view("MACRO")) {
            ++recordDepth_;
        } else if (op == std::string_view("ENDM") && --recordDepth_ == 0) {
            if (!f.label.empty()) {
                recorded_.body.emplace_back(f.label);
            }
            recording_ = false;
            macros_[recordName_] = std::move(recorded_);
            return;
        }
        recorded_.body.emplace_back(code);
    }

    void callMacro(const Macro& macro, std::string_view operands) {
        if (macroDepth_ >= kMaxMacroDepth) {
            stop("Macro calls nested too deeply: " + macro.name);
            return;
        }
        Frame fr;
        fr.isMacro = true;
        fr.macro = &macro;
        std::vector<std::string_view> parts;
        splitOperands(operands, parts);
        for (auto p : parts) {
            fr.args.emplace_back(p);
        }
        fr.condDepth = conds_.size();
        frames_.push_back(std::move(fr));
        ++macroDepth_;
    }

    void exitMacro() {
        std::size_t k = frames_.size();
        while (k > 0 && !frames_[k - 1].isMacro) {
            --k;
        }
        if (k == 0) {
            error("EXITM outside a macro");
            return;
        }
        while (frames_.size() > k) { // an include opened inside the expansion ends with it
            frames_.pop_back();
            --includeDepth_;
        }
        conds_.resize(frames_.back().condDepth);
        frames_.pop_back();
        --macroDepth_;
    }

    void localNames(std::string_view operands) {
        if (frames_.empty() || !frames_.back().isMacro) {
            error("LOCAL outside a macro");
            return;
        }
        std::vector<std::string_view> names;
        splitOperands(operands, names);
        ++localCounter_;
        for (auto n : names) {
            if (n.empty() || !isIdentStart(n[0])) {
                error("Bad LOCAL name");
                continue;
            }
            const std::string key = upper(n);
            frames_.back().locals[key] = key + "?" + std::to_string(localCounter_);
        }
    }

    // ---- statements ---------------------------------------------------------------------------------

    void statementFields(const Fields& f, bool opIsUpper = false) {
        if (!opIsUpper) {
            upperInto(f.op, op_);
        }
        if (!f.label.empty() && isDefinitionWord(op_)) {
            defineValue(f.label, f.operands,
                        op_ == std::string_view("EQU") || op_ == std::string_view("DEFINE"));
            return;
        }
        if (!f.label.empty()) {
            defineLabel(f.label);
        }
        if (op_.empty()) {
            return;
        }
        if (const InstructionDef* def = findInstruction(op_)) {
            instruction(*def, f.operands);
            return;
        }
        directive(f.operands);
    }

    bool validName(std::string_view name) {
        if (name.empty() || !isIdentStart(name[0]) ||
            !std::all_of(name.begin(), name.end(), [](char c) { return isIdentChar(c); })) {
            error("Bad name: " + std::string(name));
            return false;
        }
        if (parseRegister(name)) {
            error("A register name cannot be a symbol: " + std::string(name));
            return false;
        }
        return true;
    }

    std::size_t symbolId(const std::string& key, std::string_view name) {
        auto it = symbolIndex_.find(key);
        if (it != symbolIndex_.end()) {
            return it->second;
        }
        symbols_.push_back(Symbol{std::string(name), Symbol::Kind::Undefined, 0, -1});
        symbolIndex_.emplace(key, symbols_.size() - 1);
        return symbols_.size() - 1;
    }

    void defineLabel(std::string_view name) {
        if (!validName(name)) {
            return;
        }
        Segment& seg = currentSegment();
        Symbol& s = symbols_[symbolId(upper(name), name)];
        if (s.kind != Symbol::Kind::Undefined) {
            error("Duplicate label: " + std::string(name));
            return;
        }
        s.kind = Symbol::Kind::Label;
        s.segment = currentSegment_;
        s.value = static_cast<std::int64_t>(seg.pc / 2);
        noteCode();
    }

    void defineValue(std::string_view name, std::string_view expr, bool fixed) {
        if (!validName(name)) {
            return;
        }
        std::string err;
        allowForward_ = false;
        auto r = evaluateExpression(expr, *this, err);
        if (!r) {
            error(err);
            return;
        }
        if (r->isString) {
            error("A string is not a value");
            return;
        }
        if (!r->value.rpn.empty()) {
            error("Value cannot be computed here: " + std::string(expr));
            return;
        }
        Symbol& s = symbols_[symbolId(upper(name), name)];
        if (s.kind == Symbol::Kind::Label || s.kind == Symbol::Kind::Fixed ||
            (s.kind == Symbol::Kind::Variable && fixed)) {
            error("Symbol already defined: " + std::string(name));
            return;
        }
        s.kind = fixed ? Symbol::Kind::Fixed : Symbol::Kind::Variable;
        s.value = r->value.number;
        s.segment = r->value.segment;
    }

    Segment& currentSegment() {
        if (currentSegment_ < 0) {
            selectSegment("CODE");
        }
        return segments_[static_cast<std::size_t>(currentSegment_)];
    }

    void selectSegment(const std::string& name) {
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            if (segments_[i].name == name) {
                currentSegment_ = static_cast<int>(i);
                return;
            }
        }
        segments_.push_back(Segment{name, {}, 0});
        currentSegment_ = static_cast<int>(segments_.size() - 1);
        // Code rarely outgrows half the source text; reserving spares the copies of a growing segment,
        // and pages never written cost nothing.
        segments_.back().bytes.reserve(
            std::min(sources_.empty() ? 0 : sources_[0]->text.size() / 2, kMaxSegmentBytes));
    }

    // Marks the current statement's place in the listing.
    void noteCode() {
        if (currentEntry_ == kNoEntry) {
            return;
        }
        Entry& e = entries_[currentEntry_];
        const Segment& seg = segments_[static_cast<std::size_t>(currentSegment_)];
        if (e.segment != currentSegment_) {
            e.segment = currentSegment_;
            e.codeStart = seg.pc;
            e.codeEnd = seg.pc;
        }
    }

    // Reserves `count` bytes at the current place and returns their offset, or nullopt when the segment
    // would outgrow the address space.
    std::optional<std::size_t> reserve(std::size_t count) {
        Segment& seg = currentSegment();
        noteCode();
        if (seg.pc + count > kMaxSegmentBytes) {
            error("Segment " + seg.name + " is too large");
            return std::nullopt;
        }
        const std::size_t at = seg.pc;
        if (seg.bytes.size() < at + count) {
            seg.bytes.resize(at + count, 0);
        }
        seg.pc += count;
        if (currentEntry_ != kNoEntry) {
            Entry& e = entries_[currentEntry_];
            if (e.segment == currentSegment_ && e.codeEnd == at) {
                e.codeEnd = seg.pc;
            }
        }
        return at;
    }

    std::optional<Value> operandValue(std::string_view text) {
        if (text.empty()) {
            error("Missing operand");
            return std::nullopt;
        }
        // Most operands are one number or one name: take them without the expression parser.
        if (isAsciiDigit(text[0]) &&
            std::all_of(text.begin(), text.end(), [](char c) { return isAsciiAlnum(c); })) {
            if (auto n = parseNumber(text)) {
                return Value::absolute(*n);
            }
        } else if (isNameStart(text[0]) &&
                   std::all_of(text.begin(), text.end(), [](char c) { return isNameChar(c); }) &&
                   !isOperatorWord(text)) {
            allowForward_ = true;
            auto v = lookup(text);
            allowForward_ = false;
            if (v) {
                return v;
            }
        }
        std::string err;
        allowForward_ = true;
        auto r = evaluateExpression(text, *this, err);
        allowForward_ = false;
        if (!r) {
            error(err);
            return std::nullopt;
        }
        if (r->isString) {
            error("A string is not allowed here");
            return std::nullopt;
        }
        return std::move(r->value);
    }

    static bool fieldTakesRelocation(Field f) {
        return f == Field::Imm8 || f == Field::ImmNot8 || f == Field::Abs22 || f == Field::Abs16 ||
               f == Field::Rel7 || f == Field::Rel12 || f == Field::Data8 || f == Field::Data16;
    }

    // Puts a value into a field now, or leaves a fix-up for the end of the assembly or for the linker.
    void setField(Field field, const Value& v, std::size_t offset) {
        const int seg = currentSegment_;
        const auto pcWord = static_cast<std::int64_t>(offset / 2);
        std::uint8_t* code = segments_[static_cast<std::size_t>(seg)].bytes.data() + offset;
        if (v.isAbsolute() && field != Field::Rel7 && field != Field::Rel12) {
            if (auto err = patchField(field, code, v.number, pcWord)) {
                error(*err);
            }
            return;
        }
        if (v.isSimpleRelocatable() && v.segment == seg && (field == Field::Rel7 || field == Field::Rel12)) {
            if (auto err = patchField(field, code, v.number, pcWord)) {
                error(*err);
            }
            return;
        }
        if (v.isAbsolute() || v.isSimpleRelocatable()) {
            if (!fieldTakesRelocation(field)) {
                error("A code address is not allowed here");
                return;
            }
        }
        int context = -1;
        if (macroDepth_ > 0) {
            contexts_.push_back(macroContext());
            context = static_cast<int>(contexts_.size() - 1);
        }
        fixups_.push_back(Fixup{seg, static_cast<std::uint32_t>(offset), field, rootFile_,
                                static_cast<std::uint32_t>(rootLine_), rootOrdinal_, context, toRpn(v)});
    }

    void instruction(const InstructionDef& def, std::string_view operandText) {
        std::vector<std::string_view>& ops = operands_;
        splitOperands(operandText, ops);
        auto expect = [&](std::size_t n) {
            if (ops.size() != n) {
                error(std::string(def.mnemonic) + " takes " + std::to_string(n) + " operand" +
                      (n == 1 ? "" : "s"));
                return false;
            }
            return true;
        };
        auto reg = [&](std::string_view text, int lo, int hi, bool evenOnly = false) -> std::optional<int> {
            auto r = parseRegister(text);
            if (!r) {
                error("Register expected: " + std::string(text));
                return std::nullopt;
            }
            if (*r < lo || *r > hi || (evenOnly && (*r % 2) != 0)) {
                error("Register not allowed here: " + std::string(text));
                return std::nullopt;
            }
            return r;
        };

        std::uint16_t w = def.opcode;
        struct Pending {
            Field field;
            std::string_view text;
        };
        Pending pending[2];
        int pendingCount = 0;
        int words = instructionWords(def);
        using F = OperandForm;
        switch (def.form) {
        case F::None:
            if (!expect(0))
                return;
            break;
        case F::RdRr: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 0, 31);
            auto r = reg(ops[1], 0, 31);
            if (!d || !r)
                return;
            w = static_cast<std::uint16_t>(w | (*d << 4) | (*r & 15) | ((*r & 16) << 5));
            break;
        }
        case F::Rd: {
            if (!expect(1))
                return;
            auto d = reg(ops[0], 0, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | (*d << 4));
            break;
        }
        case F::RdTwice: {
            if (!expect(1))
                return;
            auto d = reg(ops[0], 0, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | (*d << 4) | (*d & 15) | ((*d & 16) << 5));
            break;
        }
        case F::RdHighK:
        case F::RdHighNotK: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 16, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | ((*d - 16) << 4));
            pending[pendingCount++] = {def.form == F::RdHighK ? Field::Imm8 : Field::ImmNot8, ops[1]};
            break;
        }
        case F::RdHigh: {
            if (!expect(1))
                return;
            auto d = reg(ops[0], 16, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | ((*d - 16) << 4));
            break;
        }
        case F::RdPairK6: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 24, 30, true);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | (((*d - 24) / 2) << 4));
            pending[pendingCount++] = {Field::Imm6, ops[1]};
            break;
        }
        case F::RdEvenRrEven: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 0, 30, true);
            auto r = reg(ops[1], 0, 30, true);
            if (!d || !r)
                return;
            w = static_cast<std::uint16_t>(w | ((*d / 2) << 4) | (*r / 2));
            break;
        }
        case F::RdHighRrHigh:
        case F::RdMidRrMid: {
            if (!expect(2))
                return;
            const int hi = def.form == F::RdHighRrHigh ? 31 : 23;
            auto d = reg(ops[0], 16, hi);
            auto r = reg(ops[1], 16, hi);
            if (!d || !r)
                return;
            w = static_cast<std::uint16_t>(w | ((*d - 16) << 4) | (*r - 16));
            break;
        }
        case F::Branch:
            if (!expect(1))
                return;
            pending[pendingCount++] = {Field::Rel7, ops[0]};
            break;
        case F::BranchS:
            if (!expect(2))
                return;
            pending[pendingCount++] = {Field::Sreg3, ops[0]};
            pending[pendingCount++] = {Field::Rel7, ops[1]};
            break;
        case F::Rel12:
            if (!expect(1))
                return;
            pending[pendingCount++] = {Field::Rel12, ops[0]};
            break;
        case F::Abs22:
            if (!expect(1))
                return;
            pending[pendingCount++] = {Field::Abs22, ops[0]};
            break;
        case F::InRdA: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 0, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | (*d << 4));
            pending[pendingCount++] = {Field::Io6, ops[1]};
            break;
        }
        case F::OutARr: {
            if (!expect(2))
                return;
            auto r = reg(ops[1], 0, 31);
            if (!r)
                return;
            w = static_cast<std::uint16_t>(w | (*r << 4));
            pending[pendingCount++] = {Field::Io6, ops[0]};
            break;
        }
        case F::IoBit:
            if (!expect(2))
                return;
            pending[pendingCount++] = {Field::Io5, ops[0]};
            pending[pendingCount++] = {Field::Bit3, ops[1]};
            break;
        case F::RegBit: {
            if (!expect(2))
                return;
            auto r = reg(ops[0], 0, 31);
            if (!r)
                return;
            w = static_cast<std::uint16_t>(w | (*r << 4));
            pending[pendingCount++] = {Field::Bit3, ops[1]};
            break;
        }
        case F::SFlag:
            if (!expect(1))
                return;
            pending[pendingCount++] = {Field::Sreg3, ops[0]};
            break;
        case F::Ld:
        case F::St: {
            if (!expect(2))
                return;
            const bool load = def.form == F::Ld;
            auto r = reg(load ? ops[0] : ops[1], 0, 31);
            if (!r)
                return;
            auto p = pointerOpcode(load ? ops[1] : ops[0]);
            if (!p) {
                error("Pointer expected (X, X+, -X, Y, Y+, -Y, Z, Z+, -Z): " +
                      std::string(load ? ops[1] : ops[0]));
                return;
            }
            w = static_cast<std::uint16_t>(*p | (load ? 0 : 0x0200) | (*r << 4));
            break;
        }
        case F::Ldd:
        case F::Std: {
            if (!expect(2))
                return;
            const bool load = def.form == F::Ldd;
            auto r = reg(load ? ops[0] : ops[1], 0, 31);
            if (!r)
                return;
            const std::string_view ptr = trim(load ? ops[1] : ops[0]);
            const char base = ptr.empty() ? '\0' : (asciiUpper(ptr[0]));
            const std::string_view after = ptr.empty() ? ptr : trim(ptr.substr(1));
            if ((base != 'Y' && base != 'Z') || after.empty() || after[0] != '+') {
                error("Y+q or Z+q expected: " + std::string(ptr));
                return;
            }
            w = static_cast<std::uint16_t>(w | (base == 'Y' ? 0x0008 : 0) | (*r << 4));
            pending[pendingCount++] = {Field::Disp6, trim(after.substr(1))};
            break;
        }
        case F::Lds: {
            if (!expect(2))
                return;
            auto d = reg(ops[0], 0, 31);
            if (!d)
                return;
            w = static_cast<std::uint16_t>(w | (*d << 4));
            pending[pendingCount++] = {Field::Abs16, ops[1]};
            break;
        }
        case F::Sts: {
            if (!expect(2))
                return;
            auto r = reg(ops[1], 0, 31);
            if (!r)
                return;
            w = static_cast<std::uint16_t>(w | (*r << 4));
            pending[pendingCount++] = {Field::Abs16, ops[0]};
            break;
        }
        case F::LpmLike: {
            if (ops.empty()) {
                break;
            }
            if (!expect(2))
                return;
            auto d = reg(ops[0], 0, 31);
            if (!d)
                return;
            const std::string ptr = upper(trim(ops[1]));
            if (ptr != "Z" && ptr != "Z+") {
                error("Z or Z+ expected: " + std::string(ops[1]));
                return;
            }
            w = static_cast<std::uint16_t>(def.extra | (*d << 4) | (ptr == "Z+" ? 1 : 0));
            break;
        }
        }
        // Operand values are worked out before any byte is placed, so that a failing operand leaves
        // the instruction out as a whole rather than half made.
        std::optional<Value> values[2];
        for (int k = 0; k < pendingCount; ++k) {
            values[k] = operandValue(pending[k].text);
            if (!values[k]) {
                return;
            }
        }
        auto at = reserve(static_cast<std::size_t>(words) * 2);
        if (!at) {
            return;
        }
        std::uint8_t* code = currentSegment().bytes.data() + *at;
        code[0] = static_cast<std::uint8_t>(w & 0xFF);
        code[1] = static_cast<std::uint8_t>(w >> 8);
        for (int k = 0; k < pendingCount; ++k) {
            setField(pending[k].field, *values[k], *at);
        }
    }

    static std::optional<std::uint16_t> pointerOpcode(std::string_view text) {
        std::string p;
        for (char c : text) {
            if (!isBlank(c)) {
                p += (asciiUpper(c));
            }
        }
        static const std::pair<const char*, std::uint16_t> kPointers[] = {
            {"X", 0x900C},  {"X+", 0x900D}, {"-X", 0x900E}, {"Y", 0x8008}, {"Y+", 0x9009},
            {"-Y", 0x900A}, {"Z", 0x8000},  {"Z+", 0x9001}, {"-Z", 0x9002}};
        for (const auto& [name, code] : kPointers) {
            if (p == name) {
                return code;
            }
        }
        return std::nullopt;
    }

    void directive(std::string_view operands) {
        const std::string& op = op_;
        if (op == std::string_view("NAME") || op == std::string_view("MODULE")) {
            const std::string_view name = trim(operands);
            if (std::any_of(name.begin(), name.end(), [](char c) { return isBlank(c); })) {
                error("Module name must be one word: " + std::string(name));
                return;
            }
            moduleName_ = std::string(name);
        } else if (op == std::string_view("END")) {
            ended_ = true;
        } else if (op == std::string_view("ENDMOD") || op == std::string_view("COL") ||
                   op == std::string_view("PAGSIZ") || op == std::string_view("PAGE") ||
                   op == std::string_view("TITL") || op == std::string_view("STITL") ||
                   op.rfind("LST", 0) == 0) {
            // listing layout: the listing keeps whole lines so that no marker at a line's end is lost
        } else if (op == std::string_view("RSEG")) {
            std::string_view name = trim(operands);
            const std::size_t cut = name.find_first_of(":( ");
            if (cut != std::string_view::npos) {
                name = name.substr(0, cut);
            }
            if (name.empty() || !validName(name)) {
                error("RSEG needs a segment name");
                return;
            }
            selectSegment(upper(name));
        } else if (op == std::string_view("ORG")) {
            std::string err;
            allowForward_ = false;
            auto r = evaluateExpression(operands, *this, err);
            if (!r || r->isString || !r->value.isAbsolute()) {
                error(r ? std::string("ORG needs a number") : err);
                return;
            }
            if (r->value.number < 0 || static_cast<std::uint64_t>(r->value.number) * 2 > kMaxSegmentBytes) {
                error("ORG address out of range");
                return;
            }
            Segment& seg = currentSegment();
            seg.pc = static_cast<std::size_t>(r->value.number) * 2;
        } else if (op == std::string_view("DB") || op == std::string_view("DC8")) {
            dataBytes(operands);
        } else if (op == std::string_view("DW") || op == std::string_view("DC16")) {
            dataWords(operands);
        } else if (op == std::string_view("DS") || op == std::string_view("DS8")) {
            std::string err;
            allowForward_ = false;
            auto r = evaluateExpression(operands, *this, err);
            if (!r || r->isString || !r->value.isAbsolute() || r->value.number < 0) {
                error(r ? std::string("DS needs a count") : err);
                return;
            }
            const auto n = static_cast<std::uint64_t>(r->value.number);
            if (n > kMaxSegmentBytes) {
                error("DS count too large");
                return;
            }
            reserve(static_cast<std::size_t>(n + (n & 1)));
        } else if (op == std::string_view("EVEN")) {
            if (currentSegment().pc & 1) {
                reserve(1);
            }
        } else {
            error("Unknown instruction, directive or macro: " + std::string(op));
        }
    }

    void dataBytes(std::string_view operands) {
        std::vector<std::string_view> items;
        splitOperands(operands, items);
        if (items.empty()) {
            error("DB needs data");
            return;
        }
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<std::size_t, Value>> later;
        for (auto item : items) {
            if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
                for (char c : item.substr(1, item.size() - 2)) {
                    bytes.push_back(static_cast<std::uint8_t>(c));
                }
                continue;
            }
            auto v = operandValue(item);
            if (!v) {
                return;
            }
            later.emplace_back(bytes.size(), std::move(*v));
            bytes.push_back(0);
        }
        // Code is word-addressed: an odd count of bytes is padded with a zero.
        const std::size_t size = bytes.size() + (bytes.size() & 1);
        auto at = reserve(size);
        if (!at) {
            return;
        }
        std::copy(bytes.begin(), bytes.end(),
                  currentSegment().bytes.begin() + static_cast<std::ptrdiff_t>(*at));
        for (const auto& [k, v] : later) {
            setField(Field::Data8, v, *at + k);
        }
    }

    void dataWords(std::string_view operands) {
        std::vector<std::string_view> items;
        splitOperands(operands, items);
        if (items.empty()) {
            error("DW needs data");
            return;
        }
        std::vector<Value> values;
        for (auto item : items) {
            auto v = operandValue(item);
            if (!v) {
                return;
            }
            values.push_back(std::move(*v));
        }
        auto at = reserve(values.size() * 2);
        if (!at) {
            return;
        }
        for (std::size_t k = 0; k < values.size(); ++k) {
            setField(Field::Data16, values[k], *at + k * 2);
        }
    }

    // ---- the end --------------------------------------------------------------------------------------

    void finish() {
        rootFile_ = -1;
        currentEntry_ = kNoEntry;
        ++rootOrdinal_;
        if (stopped_) {
            return;
        }
        if (recording_) {
            error("MACRO " + recordName_ + " without ENDM");
        }
        if (!conds_.empty()) {
            error("IF without ENDIF");
        }
        resolveFixups();
    }

    void resolveFixups() {
        for (const Fixup& fx : fixups_) {
            const auto where = [&] {
                return placeText(fx.file, fx.line,
                                 fx.context < 0 ? std::string()
                                                : contexts_[static_cast<std::size_t>(fx.context)]);
            };
            const std::int64_t pcWord = fx.offset / 2;
            std::string err;
            auto v = evaluateRpn(
                fx.expression,
                [&](const RpnItem& item) -> std::optional<Value> {
                    if (item.op == RpnItem::Op::SegmentBase) {
                        Value seg;
                        seg.rpn.push_back(item);
                        return seg;
                    }
                    const Symbol& s = symbols_[static_cast<std::size_t>(item.value)];
                    if (s.kind == Symbol::Kind::Undefined) {
                        err = "Undefined symbol: " + s.name;
                        return std::nullopt;
                    }
                    return Value{s.value, s.segment, {}};
                },
                err);
            if (!v) {
                errorAt(entryFor(fx.ordinal, fx.file, fx.line), err, where());
                continue;
            }
            std::uint8_t* code = segments_[static_cast<std::size_t>(fx.segment)].bytes.data() + fx.offset;
            const bool relative = fx.field == Field::Rel7 || fx.field == Field::Rel12;
            if ((v->isAbsolute() && !relative) ||
                (v->isSimpleRelocatable() && v->segment == fx.segment && relative)) {
                if (auto e = patchField(fx.field, code, v->number, pcWord)) {
                    errorAt(entryFor(fx.ordinal, fx.file, fx.line), *e, where());
                }
                continue;
            }
            if (!fieldTakesRelocation(fx.field)) {
                errorAt(entryFor(fx.ordinal, fx.file, fx.line), "A code address is not allowed here",
                        where());
                continue;
            }
            relocations_.push_back(
                Relocation{fx.segment, static_cast<std::uint32_t>(fx.offset), fx.field, toRpn(*v), where()});
        }
    }

    AssemblyResult buildResult() {
        AssemblyResult r;
        r.errorCount = errorCount_;
        r.messages = std::move(messages_);
        r.module.name = moduleName_.empty() ? options_.moduleName : moduleName_;
        for (auto& seg : segments_) {
            r.module.segments.push_back(ObjectSegment{seg.name, seg.bytes});
        }
        r.module.relocations = std::move(relocations_);
        if (options_.listing) {
            r.listing = listingText();
        }
        return r;
    }

    std::string listingText() {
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
                    std::snprintf(buf, sizeof buf, "%06zX", e.codeStart / 2);
                    addr = buf;
                    std::size_t shown = 0;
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
            total += seg.bytes.size();
        }
        out += "\nErrors: " + std::to_string(errorCount_) + "\n";
        out += "Code bytes: " + std::to_string(total) + "\n";
        return out;
    }

    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    const AssemblerOptions& options_;
    FileAccess& files_;
    std::vector<std::unique_ptr<SourceFile>> sources_;
    std::vector<Frame> frames_;
    std::vector<Condition> conds_;
    std::unordered_map<std::string, Macro> macros_;
    std::unordered_map<std::string, std::string> defines_;
    std::unordered_set<std::string> expanding_;
    std::vector<Symbol> symbols_;
    std::unordered_map<std::string, std::size_t> symbolIndex_;
    std::vector<Segment> segments_;
    int currentSegment_ = -1;
    std::vector<Fixup> fixups_;
    std::vector<std::string> contexts_;
    std::vector<Relocation> relocations_;
    std::vector<Entry> entries_;
    std::unordered_map<std::size_t, std::size_t> entryByOrdinal_;
    std::vector<std::string> messages_;
    std::vector<std::string_view> operands_;
    std::string moduleName_;
    std::string op_;
    std::string scratch_;
    std::string substituted_;

    bool recording_ = false;
    int recordDepth_ = 0;
    std::string recordName_;
    Macro recorded_;

    int rootFile_ = -1;
    std::size_t rootLine_ = 0;
    std::size_t rootOrdinal_ = 0;
    std::size_t currentEntry_ = kNoEntry;
    std::size_t macroLineNo_ = 0;
    int macroDepth_ = 0;
    int includeDepth_ = 0;
    int localCounter_ = 0;
    int errorCount_ = 0;
    bool allowForward_ = false;
    bool ended_ = false;
    bool stopped_ = false;
    std::size_t linesProcessed_ = 0;
};

} // namespace

AssemblyResult assemble(const AssemblerOptions& options, FileAccess& files) {
    Assembler assembler(options, files);
    return assembler.run();
}

} // namespace kq::assembler
