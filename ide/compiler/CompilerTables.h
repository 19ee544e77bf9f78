// The compiler's tables: names, temporaries, parameters, link labels, goto lists and aliases.
//
// Every table has a fixed capacity and a count. Entries at and beyond the count are never
// cleared: the next compile writes over them, so a writer sets every column its readers use.
// Lookups give the lowest matching index below the count (exact, case-sensitive) but go through
// an index kept beside the names, so a compile stays linear in the size of the program.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq {

// A table that is full refuses the entry; the compile stops with this message pair.
class TableFull : public std::runtime_error {
public:
    explicit TableFull(const std::string& table);
    const std::string& table() const { return table_; }
    std::string english() const;
    std::string korean() const;

private:
    std::string table_;
};

// Name -> the set of indexes that hold it; the lowest index below the count wins.
class NameIndex {
public:
    void set(int index, const std::string& oldName, const std::string& newName);
    int find(const std::string& name, int count) const;

private:
    std::unordered_map<std::string, std::set<int>> where_;
};

// Kind codes of NTKIND.
enum : std::uint8_t {
    kKindVariable = 2,
    kKindConstant = 3,
    kKindFunction = 4,
    kKindStatement = 5,
    kKindUserFunction = 6,
    kKindUserSub = 7,
    kKindGraphic = 8,
};

// Type codes of NTTYPE and of the parameter rows of NTARGTYPE.
enum : std::uint8_t {
    kTypeByte = 0,
    kTypeWord = 1,
    kTypeInteger = 2,
    kTypeLong = 3,
    kTypeSingle = 4,
    kTypeString = 5,
};

constexpr int kNameTableSize = 10001;
constexpr int kArgRows = 101;
constexpr int kTempTableSize = 20001;
constexpr int kParameterListSize = 1001;
constexpr int kLinkLabelTableSize = 10001;
constexpr int kGotoListSize = 501;
constexpr int kAliasTableSize = 1001;

// One NameTable entry; NTNAME lives in the table so that its index stays right.
struct NameEntry {
    std::string NTSPELLING;
    std::string NTAREA;
    std::uint8_t NTKIND = 0;
    std::int16_t NTLEN = 0;
    std::uint8_t NTTYPE = 0;
    std::int16_t NTINDEX = 0;
    std::int32_t NTADR = 0;
    std::uint8_t NTARGN = 0;
    std::array<std::int16_t, kArgRows> NTARGTYPE{};
    std::array<std::int16_t, kArgRows> NTARGDEF{};
    std::string NTVALUE;
    std::int16_t NTLOCALSIZE = 0;
    bool NTUSED = false;
};

class NameTable {
public:
    NameTable();

    int count() const { return count_; }
    // Count resets keep the entries; only 0 and values up to the capacity are accepted.
    void setCount(int count);

    // Appends an entry named `name` at index count (other columns as the last compile left
    // them) and returns its index; throws TableFull when all 10,001 entries are in use.
    int append(const std::string& name);

    const std::string& name(int index) const { return names_.at(index); }
    void setName(int index, const std::string& name);
    NameEntry& at(int index) { return entries_.at(index); }
    const NameEntry& at(int index) const { return entries_.at(index); }
    NameEntry& operator[](int index) { return entries_.at(index); }
    const NameEntry& operator[](int index) const { return entries_.at(index); }

    // Lowest index below the count whose name equals `name` exactly, else -1.
    int find(const std::string& name) const { return index_.find(name, count_); }

private:
    std::vector<std::string> names_;
    std::vector<NameEntry> entries_;
    NameIndex index_;
    int count_ = 0;
};

// Temporaries of the expression compiler, numbered for a whole pass 2.
struct TempEntry {
    bool F = false;            // holds a SINGLE
    std::string TempVAREA;     // procedure that made it, empty in the main program
    std::int16_t TempVadr = 0; // offset in the temporary area (behind the frame after pass 2)
    std::int16_t TempVLEN = 0;
    bool TempVSTR = false; // holds a string
};

class TempTable {
public:
    TempTable() : entries_(kTempTableSize) {}
    int count() const { return count_; }
    void setCount(int count);
    int append(); // throws TableFull
    TempEntry& operator[](int index) { return entries_.at(index); }
    const TempEntry& operator[](int index) const { return entries_.at(index); }

private:
    std::vector<TempEntry> entries_;
    int count_ = 0;
};

// Parameter names of every SUB and FUNCTION header, in declaration order.
class ParameterList {
public:
    ParameterList() : names_(kParameterListSize) {}
    int count() const { return count_; }
    void setCount(int count);
    int append(const std::string& name); // throws TableFull
    const std::string& operator[](int index) const { return names_.at(index); }
    int find(const std::string& name) const { return index_.find(name, count_); }

private:
    std::vector<std::string> names_;
    NameIndex index_;
    int count_ = 0;
};

// The linker's labels: name as written in the hex text (without ":") and address.
class LinkLabelTable {
public:
    LinkLabelTable() : names_(kLinkLabelTableSize), addresses_(kLinkLabelTableSize, 0) {}
    int count() const { return count_; }
    void setCount(int count);
    int append(const std::string& name, std::int32_t address); // throws TableFull
    const std::string& name(int index) const { return names_.at(index); }
    std::int32_t address(int index) const { return addresses_.at(index); }
    int find(const std::string& name) const { return index_.find(name, count_); }

private:
    std::vector<std::string> names_;
    std::vector<std::int32_t> addresses_;
    NameIndex index_;
    int count_ = 0;
};

// One list of the goto boxes. From the 501st name on, every append overwrites entry 500.
class GotoList {
public:
    struct Entry {
        std::string name; // upper case
        std::int16_t line = 0;
    };
    GotoList() : entries_(kGotoListSize) {}
    int count() const { return count_; }
    void setCount(int count);
    void append(const std::string& name, std::int16_t line);
    const Entry& operator[](int index) const { return entries_.at(index); }
    // What choosing a name in the box does: entries 0 to 499 are searched, -1 when absent.
    int find(const std::string& name) const;

private:
    std::vector<Entry> entries_;
    int count_ = 0;
};

enum class GotoKind { Function = 0, Sub = 1, Label = 2 };

struct GotoTable {
    GotoList lists[3];
    GotoList& operator[](GotoKind kind) { return lists[static_cast<int>(kind)]; }
    const GotoList& operator[](GotoKind kind) const { return lists[static_cast<int>(kind)]; }
};

// User aliases of the BASIC program, followed by the ladder editor's system aliases.
class AliasTable {
public:
    AliasTable() : names_(kAliasTableSize), targets_(kAliasTableSize) {}
    int count() const { return count_; }
    void setCount(int count);
    int savedUserCount() const { return savedUserCount_; }
    void setSavedUserCount(int count) { savedUserCount_ = count; }
    int append(const std::string& name, const std::string& target); // throws TableFull
    const std::string& name(int index) const { return names_.at(index); }
    const std::string& target(int index) const { return targets_.at(index); }
    int findName(const std::string& name) const { return nameIndex_.find(name, count_); }
    int findTarget(const std::string& target) const { return targetIndex_.find(target, count_); }

private:
    std::vector<std::string> names_;
    std::vector<std::string> targets_;
    NameIndex nameIndex_;
    NameIndex targetIndex_;
    int count_ = 0;
    int savedUserCount_ = 0;
};

} // namespace kq
