// The assembler's state and steps. Each concern has its file: the run and its symbols
// (Assembler.cpp), macros and includes (AsmMacros.cpp), directives and conditionals
// (AsmDirectives.cpp), operands (AsmOperands.cpp), encoding and fix-ups (AsmEncoding.cpp) and the
// listing with its error lines (AsmListing.cpp).
#pragma once

#include "tools/kqsingle/AsmText.h"
#include "tools/kqsingle/AssemblyJob.h"
#include "tools/kqsingle/AvrInstructions.h"
#include "tools/kqsingle/Expression.h"
#include "tools/kqsingle/FileAccess.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kq::assembler::detail {

constexpr int kMaxMacroDepth = 64;
// After this many errors the rest of the source is not read: more would only bury the first ones.
constexpr int kMaxErrors = 1000;
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxDefineDepth = 32;
// A segment may not outgrow the 22-bit word address space of JMP and CALL.
constexpr std::size_t kMaxSegmentBytes = 0x800000;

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

    AssemblyResult run();
    std::optional<Value> lookup(std::string_view name) override;

private:
    // ---- sources, lines and statements (Assembler.cpp)
    int addFile(const std::string& path, std::string text);
    void pushFile(int file);
    void loop();
    void processLine(std::string_view raw);
    void statement(std::string_view code);
    void statementFields(const Fields& f, bool opIsUpper = false);
    bool validName(std::string_view name);
    std::size_t symbolId(const std::string& key, std::string_view name);
    void defineLabel(std::string_view name);
    Segment& currentSegment();
    void selectSegment(const std::string& name);
    void finish();
    AssemblyResult buildResult();

    // ---- macros, includes and #define (AsmMacros.cpp)
    void closeMacroFrame();
    // A body line with its parameters and LOCAL names put in.
    void expandBodyLine(const Frame& fr, const std::string& body, std::string& out);
    // Replaces #define names by their text, by whole words, outside strings. Returns whether anything
    // was replaced.
    bool substituteDefines(std::string_view in, std::string& out, int depth);
    void include(std::string_view name);
    void hashDirective(std::string_view text);
    void startMacro(std::string_view name);
    void recordLine(std::string_view raw);
    void callMacro(const Macro& macro, std::string_view operands);
    void exitMacro();
    void localNames(std::string_view operands);

    // ---- directives and conditionals (AsmDirectives.cpp)
    bool active() const { return conds_.empty() || conds_.back().active; }
    void conditional(std::string_view operands);
    // Conditions opened inside a macro expansion or an include belong to it.
    std::size_t currentCondFloor() const { return frames_.empty() ? 0 : frames_.back().condDepth; }
    bool condition(std::string_view text);
    void defineValue(std::string_view name, std::string_view expr, bool fixed);
    void directive(std::string_view operands);
    void dataBytes(std::string_view operands);
    void dataWords(std::string_view operands);

    // ---- operands (AsmOperands.cpp)
    std::optional<Value> operandValue(std::string_view text);
    void instruction(const InstructionDef& def, std::string_view operandText);

    // ---- encoding (AsmEncoding.cpp)
    // Marks the current statement's place in the listing.
    void noteCode();
    // Reserves `count` bytes at the current place and returns their offset, or nullopt when the segment
    // would outgrow the address space.
    std::optional<std::size_t> reserve(std::size_t count);
    static bool fieldTakesRelocation(Field f);
    // Puts a value into a field now, or leaves a fix-up for the end of the assembly or for the linker.
    void setField(Field field, const Value& v, std::size_t offset);
    void resolveFixups();

    // ---- listing entries and errors (AsmListing.cpp)
    void beginRoot(int file, std::size_t line);
    std::size_t newEntry(int file, std::size_t line, bool listed);
    std::size_t entryForRoot();
    // The entry of a root line, made when the line first needs one (an error found late, by a fix-up).
    std::size_t entryFor(std::size_t ordinal, int file, std::size_t line);
    std::string whereText() const { return placeText(rootFile_, rootLine_, macroContext()); }
    std::string placeText(int file, std::size_t line, const std::string& context) const;
    std::string macroContext() const;
    void error(const std::string& message) { errorAt(entryForRoot(), message, whereText()); }
    void errorAt(std::size_t entry, const std::string& message, const std::string& where);
    // An error after which nothing more is read or reported: a runaway recursion or expansion would
    // otherwise repeat it without end.
    void stop(const std::string& message);
    void recordError(std::size_t entry, const std::string& message, const std::string& where);
    std::string listingText();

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

} // namespace kq::assembler::detail
