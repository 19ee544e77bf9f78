// The assembler: one pass over the source with fix-ups for forward references, then the listing.
#include "tools/kqsingle/Assembler.h"

#include "tools/kqsingle/AssemblerCore.h"

#include <algorithm>

namespace kq::assembler::detail {

// The main file must be added first: sources_[0] is taken as the main source here and in
// selectSegment(). If it cannot be read, the result holds only the one error and nothing is
// assembled.
AssemblyResult Assembler::run() {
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

// A defined symbol gives its value at this moment, so a redefinable one is read as it stands now.
// An undefined one gives an expression that holds its index in symbols_, to be worked out later,
// but only while allowForward_ is set.
std::optional<Value> Assembler::lookup(std::string_view name) {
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
    // Without this test a register name used in an expression would enter the symbol table as an
    // undefined symbol.
    if (parseRegister(name)) {
        return std::nullopt;
    }
    const std::size_t id = symbolId(scratch_, name);
    Value v;
    v.rpn.push_back({RpnItem::Op::Symbol, static_cast<std::int64_t>(id)});
    return v;
}

// Returns the file's index in sources_. A final newline does not start another line: "a\nb\n" has
// the line starts 0 and 2.
int Assembler::addFile(const std::string& path, std::string text) {
    auto f = std::make_unique<SourceFile>();
    f->path = path;
    const auto slash = path.rfind('/');
    f->name = slash == std::string::npos ? path : path.substr(slash + 1);
    f->text = std::move(text);
    std::string_view all(f->text);
    // Line starts are stored in 32 bits. A larger file is reported and kept with no lines, so the
    // returned index is still valid.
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

void Assembler::pushFile(int file) {
    Frame fr;
    fr.file = file;
    // Remembers how many IFs were open on entry, so that the end of the file drops only those
    // opened inside it.
    fr.condDepth = conds_.size();
    frames_.push_back(std::move(fr));
    ++includeDepth_;
}

// Always takes the next line from the innermost frame, so an included file or an expansion is
// finished before its caller goes on. A pass that only closes a frame counts towards the line
// limit too.
void Assembler::loop() {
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
            // fr refers into frames_, and a frame pushed while the line is processed may move that
            // vector. The position is therefore advanced before processLine(), here and in the
            // file branch.
            ++fr.next;
            ++macroLineNo_;
            processLine(macroLine);
        } else {
            // Sources are held by pointer, so src and the line view stay valid even if sources_
            // grows during processLine().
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
            // Called for file lines only, so lines of a macro expansion stay tied to the file line
            // being processed.
            beginRoot(fr.file, fr.next);
            const std::string_view line = src.line(fr.next);
            ++fr.next;
            processLine(line);
        }
    }
}

// The order of the tests matters. While a macro is being recorded, lines are stored raw and
// nothing in them is interpreted.
void Assembler::processLine(std::string_view raw) {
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
        // Conditionals are handled before the active() test, since a skipped region must still see
        // its ELSE, ENDIF and nested IFs.
        conditional(f.operands);
        return;
    }
    if (!active()) {
        return;
    }
    const std::string_view trimmed = trim(code);
    // code[0] exists because blank lines have already returned. "$" counts only in the first
    // column, while "#" may be indented.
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
        // Macros are looked up before #define replacement, so the operands go to callMacro() as
        // written, and before instructions, so a macro wins over an instruction of the same name.
        auto m = macros_.find(op_);
        if (m != macros_.end()) {
            if (!f.label.empty()) {
                // The label is defined before the call and so gets the address where the expansion
                // begins.
                defineLabel(f.label);
            }
            callMacro(m->second, f.operands);
            return;
        }
    }
    if (!defines_.empty()) {
        substituted_.clear();
        // Replacement can change any field, so a changed line is parsed again by statement(). The
        // tests above saw the line as written and are not repeated. The copy keeps the parsed
        // views apart from the shared substituted_ buffer.
        if (substituteDefines(code, substituted_, 0)) {
            const std::string line = substituted_;
            statement(line);
            return;
        }
    }
    statementFields(f, true);
}

void Assembler::statement(std::string_view code) {
    Fields f = parseFields(code);
    upperInto(f.op, op_);
    // Looked up again because the replaced text may now name a macro.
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

void Assembler::statementFields(const Fields& f, bool opIsUpper) {
    if (!opIsUpper) {
        upperInto(f.op, op_);
    }
    // Must come before defineLabel(): in "X EQU 5" the label receives the value 5, not the current
    // address.
    if (!f.label.empty() && isDefinitionWord(op_)) {
        defineValue(f.label, f.operands, op_ == std::string_view("EQU") || op_ == std::string_view("DEFINE"));
        return;
    }
    if (!f.label.empty()) {
        defineLabel(f.label);
    }
    // A label may stand alone on its line.
    if (op_.empty()) {
        return;
    }
    if (const InstructionDef* def = findInstruction(op_)) {
        instruction(*def, f.operands);
        return;
    }
    directive(f.operands);
}

// Reports the error itself, so a caller only has to give up on the name.
bool Assembler::validName(std::string_view name) {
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

// key must be in upper case, while name keeps the spelling of the first mention for display. A new
// symbol starts as Undefined, so callers must check its kind. Expressions store the returned
// index, so entries must not be removed or reordered.
std::size_t Assembler::symbolId(const std::string& key, std::string_view name) {
    auto it = symbolIndex_.find(key);
    if (it != symbolIndex_.end()) {
        return it->second;
    }
    symbols_.push_back(Symbol{std::string(name), Symbol::Kind::Undefined, 0, -1});
    symbolIndex_.emplace(key, symbols_.size() - 1);
    return symbols_.size() - 1;
}

void Assembler::defineLabel(std::string_view name) {
    if (!validName(name)) {
        return;
    }
    // This call comes first because it may create the default segment and set currentSegment_,
    // which is stored in the symbol below.
    Segment& seg = currentSegment();
    Symbol& s = symbols_[symbolId(upper(name), name)];
    // An Undefined entry is a forward reference made by lookup(). Filling it in place gives the
    // address to every expression that holds its index.
    if (s.kind != Symbol::Kind::Undefined) {
        error("Duplicate label: " + std::string(name));
        return;
    }
    s.kind = Symbol::Kind::Label;
    s.segment = currentSegment_;
    // pc counts bytes and labels count words: code at byte 6 has the label value 3.
    s.value = static_cast<std::int64_t>(seg.pc / 2);
    noteCode();
}

// Code before any segment is chosen goes to "CODE". The reference holds only until selectSegment()
// adds another segment.
Segment& Assembler::currentSegment() {
    if (currentSegment_ < 0) {
        selectSegment("CODE");
    }
    return segments_[static_cast<std::size_t>(currentSegment_)];
}

void Assembler::selectSegment(const std::string& name) {
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (segments_[i].name == name) {
            // Going back to a known segment keeps its bytes and pc, so code continues where it
            // left off.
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

// Detaches errors from the last line read, since what is reported here belongs to the whole run.
void Assembler::finish() {
    rootFile_ = -1;
    currentEntry_ = kNoEntry;
    ++rootOrdinal_;
    // After stop() nothing more is reported, and the fix-ups stay unresolved.
    if (stopped_) {
        return;
    }
    if (recording_) {
        error("MACRO " + recordName_ + " without ENDM");
    }
    // The loop clears open IFs when the main file runs out, so any left here mean that reading
    // ended early.
    if (!conds_.empty()) {
        error("IF without ENDIF");
    }
    // Forward references can be settled only now that all labels have been read.
    resolveFixups();
}

AssemblyResult Assembler::buildResult() {
    AssemblyResult r;
    r.errorCount = errorCount_;
    r.messages = std::move(messages_);
    r.module.name = moduleName_.empty() ? options_.moduleName : moduleName_;
    for (auto& seg : segments_) {
        // The bytes are copied, not moved, so segments_ is still whole when listingText() runs.
        // Messages and relocations are moved out, so this can be called only once per run.
        r.module.segments.push_back(ObjectSegment{seg.name, seg.bytes});
    }
    r.module.relocations = std::move(relocations_);
    if (options_.listing) {
        r.listing = listingText();
    }
    return r;
}

} // namespace kq::assembler::detail

namespace kq::assembler {

AssemblyResult assemble(const AssemblerOptions& options, FileAccess& files) {
    // The assembler keeps references to options and files, which need to live only for this call.
    // A new object each time means no symbols or macros carry over.
    detail::Assembler assembler(options, files);
    return assembler.run();
}

} // namespace kq::assembler
