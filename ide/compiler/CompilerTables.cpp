// The compiler's tables and the indexes that keep their lookups linear in program size.
#include "ide/compiler/CompilerTables.h"

namespace kq {

// Holds the compiler's fixed-size tables, where the count marks the part in use and the entries
// behind it stay as they were. An append checks for room, writes at the count and then raises it;
// GotoList alone overwrites its last entry where the others throw TableFull. Tables with a
// NameIndex tell it the old and new name before they overwrite the string, because the old name is
// the key it must leave. Lowering a count leaves the index untouched, so lookups pass the count
// along to reject leftovers.
TableFull::TableFull(const std::string& table)
    : std::runtime_error("Compiler table overflow : " + table), table_(table) {}

std::string TableFull::english() const {
    return "Compiler table overflow : " + table_;
}

std::string TableFull::korean() const {
    return "컴파일러 테이블이 가득 찼습니다 : " + table_;
}

// Moves index from the old name's set to the new one's. The caller must pass the name the slot
// holds now, or a stale index stays behind under it.
void NameIndex::set(int index, const std::string& oldName, const std::string& newName) {
    if (oldName == newName) {
        // Equal names still need the insert: a fresh slot holds "" without being registered, so
        // its first "" would otherwise not be found. Repeating it changes nothing.
        where_[newName].insert(index);
        return;
    }
    auto it = where_.find(oldName);
    if (it != where_.end()) {
        it->second.erase(index);
        if (it->second.empty())
            where_.erase(it);
    }
    where_[newName].insert(index);
}

int NameIndex::find(const std::string& name, int count) const {
    auto it = where_.find(name);
    if (it == where_.end() || it->second.empty())
        return -1;
    // The lowest index holding the name; one at or past the count is a leftover entry.
    int first = *it->second.begin();
    // Sets are ordered, so if the lowest index is past the count, so are the others.
    return first < count ? first : -1;
}

namespace {
void checkCount(int count, int capacity) {
    // A count equal to the capacity is valid and means a full table.
    if (count < 0 || count > capacity)
        throw std::out_of_range("table count out of range");
}
} // namespace

NameTable::NameTable() : names_(kNameTableSize), entries_(kNameTableSize) {}

void NameTable::setCount(int count) {
    checkCount(count, kNameTableSize);
    count_ = count;
}

int NameTable::append(const std::string& name) {
    if (count_ >= kNameTableSize)
        throw TableFull("NameTable");
    setName(count_, name);
    return count_++;
}

void NameTable::setName(int index, const std::string& name) {
    std::string& slot = names_.at(index);
    // slot is a reference to the old name, so the index must be updated before the assignment.
    index_.set(index, slot, name);
    slot = name;
}

void TempTable::setCount(int count) {
    checkCount(count, kTempTableSize);
    count_ = count;
}

int TempTable::append() {
    if (count_ >= kTempTableSize)
        throw TableFull("TempTable");
    return count_++;
}

void ParameterList::setCount(int count) {
    checkCount(count, kParameterListSize);
    count_ = count;
}

int ParameterList::append(const std::string& name) {
    if (count_ >= kParameterListSize)
        throw TableFull("ParameterList");
    index_.set(count_, names_[count_], name);
    names_[count_] = name;
    return count_++;
}

void LinkLabelTable::setCount(int count) {
    checkCount(count, kLinkLabelTableSize);
    count_ = count;
}

int LinkLabelTable::append(const std::string& name, std::int32_t address) {
    if (count_ >= kLinkLabelTableSize)
        throw TableFull("LinkLabelTable");
    index_.set(count_, names_[count_], name);
    names_[count_] = name;
    addresses_[count_] = address;
    return count_++;
}

void GotoList::setCount(int count) {
    // The count stops at 500, one below the size, so append can write at count_ without a bounds
    // test.
    checkCount(count, kGotoListSize - 1);
    count_ = count;
}

void GotoList::append(const std::string& name, std::int16_t line) {
    entries_[count_] = Entry{name, line};
    if (count_ < kGotoListSize - 1)
        ++count_;
}

int GotoList::find(const std::string& name) const {
    for (int i = 0; i < kGotoListSize - 1; ++i)
        if (entries_[i].name == name)
            return i;
    return -1;
}

void AliasTable::setCount(int count) {
    checkCount(count, kAliasTableSize);
    count_ = count;
}

int AliasTable::append(const std::string& name, const std::string& target) {
    if (count_ >= kAliasTableSize)
        throw TableFull("AliasTable");
    // Names and targets have separate indexes, and both need the old column values first.
    nameIndex_.set(count_, names_[count_], name);
    targetIndex_.set(count_, targets_[count_], target);
    names_[count_] = name;
    targets_[count_] = target;
    return count_++;
}

} // namespace kq
