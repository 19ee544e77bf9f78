// Shared variables on an in-process namespace of named objects.
#include "framework/SharedVariable.h"

#include "framework/FxSystemUtil.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kq {

namespace {

// Names are map keys, so both spellings of a path have to meet in one form; writing and reading
// each pass the name through here before they touch the namespace.
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

} // namespace

SharedVariableSpace& SharedVariableSpace::process() {
    static SharedVariableSpace space;
    return space;
}

std::shared_ptr<SharedObject> SharedVariableSpace::createOrOpen(const std::string& name, std::size_t size) {
    if (name.empty() || size == 0)
        return nullptr;
    std::lock_guard lock(mutex_);
    // The map holds weak pointers, so lock() tells a live object from one whose last handle is
    // gone. A live object is returned at its own size and the size argument is ignored; a new or
    // dead entry is replaced below.
    if (auto existing = objects_[name].lock())
        return existing;
    auto object = std::make_shared<SharedObject>();
    object->name = name;
    object->bytes.assign(size, '\0');
    objects_[name] = object;
    return object;
}

std::shared_ptr<SharedObject> SharedVariableSpace::open(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(name);
    if (it == objects_.end())
        return nullptr;
    auto object = it->second.lock();
    // The entry has outlived its object, so it is dropped here and the next lookup misses at once.
    if (!object)
        objects_.erase(it);
    return object;
}

CFxSharedVars::CFxSharedVars(std::string modulePath, SharedVariableSpace& space)
    : modulePath_(std::move(modulePath)), space_(space) {}

CFxSharedVars::~CFxSharedVars() = default;

CFxSharedVars& FxModuleSharedVars() {
    // The constructor's default argument builds the process namespace before the registry is
    // complete, so at exit the registry goes first and its reference stays valid.
    static CFxSharedVars vars(FxGetModulePath());
    return vars;
}

std::string FxMakeSharedName(const std::string& key, const std::string& scope, CFxSharedVars& vars) {
    // Key "Lang" with an empty scope and module path "C:\App\a.dll" ends as "@lang_c:/app/a.dll".
    const std::string name = "@" + key + "_" + (scope.empty() ? vars.modulePath() : scope);
    return platform::lowerAnsi(slashed(name));
}

bool FxWriteSharedVariable(CFxSharedVars& vars, const std::string& rawName, const std::string& value) {
    const std::string name = slashed(rawName);
    // Dropping our own handle first lets the object die if nobody else holds it, so that
    // createOrOpen makes a block of the right size. Otherwise "abc" (4 bytes) could not be
    // replaced by "abcdef" (7 bytes).
    vars.handles_.erase(name);
    auto object = vars.space_.createOrOpen(name, value.size() + 1);
    if (!object)
        return false;
    {
        std::lock_guard lock(vars.space_.mutex());
        // An object another module created for a shorter value cannot take this one.
        if (object->bytes.size() < value.size() + 1)
            return false;
        std::memcpy(object->bytes.data(), value.data(), value.size());
        object->bytes[value.size()] = '\0';
    }
    vars.handles_[name] = std::move(object);
    return true;
}

std::string FxReadSharedVariable(const std::string& rawName, int* found, CFxSharedVars& vars) {
    if (found)
        *found = 0;
    const auto object = vars.space().open(slashed(rawName));
    if (!object)
        return {};
    std::string text;
    {
        std::lock_guard lock(vars.space().mutex());
        // A block can be longer than its present value: "xy" written over "abcdef" leaves "def"
        // behind the NUL, so the text is cut there.
        text = object->bytes.substr(0, object->bytes.find('\0'));
    }
    if (found)
        *found = 1;
    return text;
}

bool FxWriteSharedVariableByKey(CFxSharedVars& vars, const std::string& key, const std::string& value) {
    return FxWriteSharedVariable(vars, FxMakeSharedName(key, "", vars), value);
}

std::string FxReadSharedVariableByKey(const std::string& key, CFxSharedVars& vars) {
    return FxReadSharedVariable(FxMakeSharedName(key, "", vars), nullptr, vars);
}

// A variable that is not alive reads as "", which atoi turns into 0.
int FxIsRealRelease(CFxSharedVars& vars) {
    return std::atoi(FxReadSharedVariableByKey("realrelease", vars).c_str());
}

void FxInitSharedLanguage(const std::string& value, CFxSharedVars& vars) {
    int found = 0;
    FxReadSharedVariable("pvlanguage", &found, vars);
    if (!found)
        FxWriteSharedVariable(vars, "pvlanguage", value);
}

} // namespace kq
