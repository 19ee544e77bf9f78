// CFxAssignGroup: the framework's store of named, typed variables (text, bytes, integer), with
// its binary image AssignGroupFile (ToRevolver / FromRevolver and the file operations).
#pragma once

#include "framework/CRevolver.h"
#include "framework/FxStrings.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kq {

// Kinds of a variable. The image format also knows 4, 5 and 6, which no store operation makes.
enum : int {
    kAssignText = 1,
    kAssignBytes = 2,
    kAssignInt = 3,
    kAssignKind4 = 4,
    kAssignKind5 = 5,
    kAssignKind6 = 6
};

// Optional name-index table shared by the writer and the reader of an image: names written as a
// 2-byte index instead of their bytes.
struct AssignNameTable {
    StringMap nameToIndex; // variable name -> decimal index text (writing)
    StringMap indexToName; // decimal index text -> variable name (reading)
};

class CFxAssignKey {
public:
    CFxAssignKey() = default;
    explicit CFxAssignKey(std::string name) : m_name(std::move(name)) {}
    virtual ~CFxAssignKey() = default;

    const std::string& GetName() const { return m_name; }
    // The name part of a record: the index's 2 bytes, or a length byte and at most 255 name bytes.
    // 0 for an empty name written by length.
    bool WriteTo(CRevolver& out, const std::string& indexText) const;
    int GetSize(bool indexed) const;

protected:
    std::string m_name;
};

// The value of a variable; the inherited byte buffer holds the bytes of a bytes variable.
class CFxAssignValue : public CRevolver {
public:
    CFxAssignValue() = default;
    ~CFxAssignValue() override = default;

    int GetKind() const { return m_kind; }
    const std::string& GetText() const { return m_text; }
    int GetInteger() const { return m_integer; }
    const CRevolver& GetBytes() const { return *this; }

    void CopyFrom(const CFxAssignValue& other);
    bool WriteTo(CRevolver& out) const;
    int GetSize() const;

protected:
    int m_kind = 0;
    std::string m_text;
    int m_integer = 0;
    friend class CFxAssignGroup;
};

class CFxAssignVar : public CFxAssignKey, public CFxAssignValue {
public:
    CFxAssignVar(std::string name, const std::string& text);
    CFxAssignVar(std::string name, const CRevolver& bytes);
    CFxAssignVar(std::string name, int value);
    CFxAssignVar(const CFxAssignVar& other);
    CFxAssignVar& operator=(const CFxAssignVar&) = delete;
    ~CFxAssignVar() override = default;

    // One record (flags, name, value) into out, replacing its content.
    bool WriteTo(CRevolver& out, const AssignNameTable* table) const;
    int GetSize(const AssignNameTable* table) const;
    void WriteFlags(CRevolver& out, bool indexed) const;
    std::string GetNameIndex(const AssignNameTable* table) const;
};

class CFxAssignGroup {
public:
    CFxAssignGroup() = default;
    CFxAssignGroup(const CFxAssignGroup&) = delete;
    CFxAssignGroup& operator=(const CFxAssignGroup&) = delete;
    virtual ~CFxAssignGroup();

    void RemoveAll();
    void CopyFrom(const CFxAssignGroup& other, const NameSet* include = nullptr,
                  const NameSet* exclude = nullptr);
    void Assign(const CFxAssignGroup& other, const NameSet* include = nullptr,
                const NameSet* exclude = nullptr);

    // A non-zero separator makes the name a list of alternatives; the first one present answers.
    bool GetStringAt(const std::string& name, std::string& out, char separator = 0) const;
    std::string GetString(const std::string& name, char separator = 0) const;
    bool GetIntAt(const std::string& name, int& out, char separator = 0) const;
    int GetInt(const std::string& name, int defaultValue, char separator = 0) const;
    bool GetRevolverAt(const std::string& name, CRevolver& out, char separator = 0) const;

    // A new name makes a variable of the setter's kind; an existing one keeps its kind and, unless
    // the lock flag is set, takes the value into the member of the setter's kind.
    void SetString(const std::string& name, const std::string& value);
    void SetText(const std::string& name, const char* value) { SetString(name, value ? value : ""); }
    void SetInt(const std::string& name, int value);
    void SetRevolver(const std::string& name, const CRevolver& value);

    // A string array under a name: "%SA:type:", "%SA:delm:" and "%SA:data:" + name (the items
    // joined by the delimiter). Reading needs all three; false leaves the array as it was.
    void SetStringArray(const std::string& name, const StringArray& items, char delimiter);
    bool GetStringArray(const std::string& name, StringArray& items) const;

    void Remove(const std::string& name);
    void RemoveMatching(const std::string& prefix);

    int GetCount() const { return static_cast<int>(m_vars.size()); }
    const CFxAssignVar* Find(const std::string& name) const;
    // Names in the store's own order, which is not defined.
    std::vector<std::string> GetNames() const;

    // The image (AssignGroupFile).
    bool ToRevolver(CRevolver& out, const AssignNameTable* table = nullptr, const NameSet* include = nullptr,
                    bool sorted = false, const NameSet* exclude = nullptr, bool listedBytesOnly = false,
                    const NameSet* bytesInclude = nullptr) const;
    int GetSerializedSize(const AssignNameTable* table = nullptr, const NameSet* include = nullptr,
                          const NameSet* exclude = nullptr, bool listedBytesOnly = false,
                          const NameSet* bytesInclude = nullptr) const;
    bool FromRevolver(const CRevolver& in, const AssignNameTable* table = nullptr, bool merge = false);
    bool SaveToFile(const std::string& path) const;
    // The same; on failure `reason` says why, for a message to the user.
    bool SaveToFile(const std::string& path, std::string& reason) const;
    bool LoadFromFile(const std::string& path, bool merge);

protected:
    // While non-zero, writes leave existing variables as they are. Owners set it themselves.
    int m_lock = 0;

private:
    // Reads the records of an image into the store; `whole` also fails an image cut inside a record.
    bool parseImage(const std::string& image, const AssignNameTable* table, bool whole);
    bool passes(const CFxAssignVar& var, const NameSet* include, const NameSet* exclude, bool listedBytesOnly,
                const NameSet* bytesInclude) const;
    template <typename Lookup> bool lookupEach(const std::string& name, char separator, Lookup lookup) const;

    std::unordered_map<std::string, std::unique_ptr<CFxAssignVar>> m_vars;
};

// The base the concrete stores derive from (dialog binding, worker-job parameters).
class CFxAssignStore : public CFxAssignGroup {
public:
    ~CFxAssignStore() override = default;
};

} // namespace kq
