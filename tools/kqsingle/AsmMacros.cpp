// Macros, includes and #define: where the assembler takes its lines from.
#include "tools/kqsingle/AssemblerCore.h"

namespace kq::assembler::detail {

// Supplies lines from files and macro bodies and rewrites their text. Files and macro expansions
// share the frames_ stack, whose top is what is being read, and code that pops a frame must lower
// macroDepth_ or includeDepth_ with it, as the nesting limits depend on them. A macro is recorded
// line by line up to its matching ENDM, and a call pushes a frame from which body lines are
// expanded with arguments and LOCAL names. #define names are kept apart in defines_ and replaced
// by substituteDefines.
void Assembler::closeMacroFrame() {
    Frame& fr = frames_.back();
    // A macro has to close the IFs it opened. Dropping the extra entries gives the caller its own
    // conditions back. The error comes before the pop, so that its place still names this macro.
    if (conds_.size() > fr.condDepth) {
        error("IF without ENDIF in macro " + fr.macro->name);
        conds_.resize(fr.condDepth);
    }
    frames_.pop_back();
    --macroDepth_;
}

// A body line with its parameters and LOCAL names put in.
void Assembler::expandBodyLine(const Frame& fr, const std::string& body, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\' && i + 1 < body.size() && body[i + 1] >= '1' && body[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(body[i + 1] - '1');
            // A parameter with no argument becomes nothing: in a call with two arguments, \3
            // simply disappears. A backslash not followed by 1 to 9 is copied as it is.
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
    // This second pass runs over the text with the arguments already in, so a LOCAL name inside an
    // argument is renamed too.
    while (i < out.size()) {
        const char c = out[i];
        if (c == '"') {
            const std::size_t end = out.find('"', i + 1);
            // A string without a closing quote runs to the end of the line.
            const std::size_t stop = end == std::string::npos ? out.size() : end + 1;
            replaced.append(out, i, stop - i);
            i = stop;
        } else if (isAsciiDigit(c)) {
            const std::size_t start = i;
            // Takes the number with its letters as one run, so that the H of 10H is not mistaken
            // for a LOCAL name H.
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

// Replaces #define names by their text, by whole words, outside strings. Returns whether anything
// was replaced.
bool Assembler::substituteDefines(std::string_view in, std::string& out, int depth) {
    // Appends to `out` without clearing it, which lets the recursive call write its expansion
    // straight into the same text.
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
            // A name already being replaced is left as it stands, which ends cycles. With A
            // defined as B and B as A, the text A goes to B, then to A, and stays A.
            if (it != defines_.end() && expanding_.count(key) == 0) {
                if (depth >= kMaxDefineDepth) {
                    error("#define nested too deeply: " + std::string(word));
                    out.append(word);
                    continue;
                }
                expanding_.insert(key);
                const std::string replacement = it->second;
                // The replacement is scanned again, so names inside it are replaced as well.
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

void Assembler::include(std::string_view name) {
    if (name.empty()) {
        error("Missing include file name");
        return;
    }
    // A file that includes itself without a condition ends up here.
    if (includeDepth_ >= kMaxIncludeDepth) {
        stop("Includes nested too deeply");
        return;
    }
    const std::string wanted(name);
    std::optional<std::string> path;
    std::string from;
    // Macro frames are passed over, so an #include in a macro body is looked up from the folder of
    // the file that called the macro. The include folders are tried after that, in order, and the
    // first match wins.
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

void Assembler::hashDirective(std::string_view text) {
    std::size_t i = 1;
    while (i < text.size() && isIdentChar(text[i])) {
        ++i;
    }
    const std::string word = upper(text.substr(1, i - 1));
    const std::string_view rest = trim(text.substr(i));
    if (word == "INCLUDE") {
        std::string_view name = rest;
        // Quoted, bracketed and bare names are all searched for in the same way.
        if (name.size() >= 2 &&
            ((name.front() == '"' && name.back() == '"') || (name.front() == '<' && name.back() == '>'))) {
            name = name.substr(1, name.size() - 2);
        }
        include(trim(name));
        return;
    }
    std::size_t n = 0;
    while (n < rest.size() && isIdentChar(rest[n])) {
        ++n;
    }
    // Tested before the word itself, so an unknown directive without a name gets this message.
    if (n == 0 || !isIdentStart(rest[0])) {
        error("#" + word + " needs a name");
        return;
    }
    const std::string name = upper(rest.substr(0, n));
    if (word == "DEFINE") {
        // A second #define of a name replaces the first. The text is stored unexpanded, so names
        // in it take the meaning they have where it is used.
        defines_[name] = std::string(trim(rest.substr(n)));
    } else if (word == "UNDEF") {
        defines_.erase(name);
    } else {
        error("Unknown directive #" + word);
    }
}

void Assembler::startMacro(std::string_view name) {
    recording_ = true;
    recordDepth_ = 1;
    recordName_ = upper(name);
    recorded_ = Macro{recordName_, {}};
    // A macro may take an instruction's name (the ladder's NOP is an empty macro): macros are
    // looked up first. A register name would make operands ambiguous, so it stays refused.
    if (parseRegister(name)) {
        // Recording goes on despite the error; otherwise the body lines up to ENDM would be
        // assembled where they stand.
        error("Macro name is a register: " + std::string(name));
    }
}

void Assembler::recordLine(std::string_view raw) {
    const std::string_view code = stripComment(raw);
    const Fields f = parseFields(code);
    const std::string op = upper(f.op);
    if (op == std::string_view("MACRO")) {
        // Counts nested definitions so that an inner ENDM does not end the outer macro. The depth
        // goes 1, 2 at an inner MACRO, 1 at its ENDM, which is kept as body text, and 0 at the
        // outer ENDM.
        ++recordDepth_;
    } else if (op == std::string_view("ENDM") && --recordDepth_ == 0) {
        // A label on the ENDM line still belongs to the macro, so it becomes the last body line.
        if (!f.label.empty()) {
            recorded_.body.emplace_back(f.label);
        }
        recording_ = false;
        macros_[recordName_] = std::move(recorded_);
        return;
    }
    recorded_.body.emplace_back(code);
}

void Assembler::callMacro(const Macro& macro, std::string_view operands) {
    if (macroDepth_ >= kMaxMacroDepth) {
        stop("Macro calls nested too deeply: " + macro.name);
        return;
    }
    Frame fr;
    fr.isMacro = true;
    // The frame points at the macro rather than holding a copy, so the definition has to outlive
    // the expansion.
    fr.macro = &macro;
    std::vector<std::string_view> parts;
    splitOperands(operands, parts);
    for (auto p : parts) {
        fr.args.emplace_back(p);
    }
    // Marks the height of the condition stack at the call, to which both ways of ending the macro
    // cut it back.
    fr.condDepth = conds_.size();
    frames_.push_back(std::move(fr));
    ++macroDepth_;
}

void Assembler::exitMacro() {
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
    // EXITM usually stands inside an IF whose ENDIF will now never be read, so open conditions are
    // dropped without the error closeMacroFrame gives.
    conds_.resize(frames_.back().condDepth);
    frames_.pop_back();
    --macroDepth_;
}

void Assembler::localNames(std::string_view operands) {
    if (frames_.empty() || !frames_.back().isMacro) {
        error("LOCAL outside a macro");
        return;
    }
    std::vector<std::string_view> names;
    splitOperands(operands, names);
    // One number serves the whole LOCAL statement and the next gets a new one, so each expansion
    // has its own labels: LOOP may become LOOP?7 in one and LOOP?8 in the next.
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

} // namespace kq::assembler::detail
