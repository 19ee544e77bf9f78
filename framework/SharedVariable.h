// Shared variables: named text values that one module publishes and every module sees. All our
// libraries run in one process, so the named objects live in an in-process namespace; a value
// lives while a handle to its object is open, as the modules' registries hold them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kq {

// One named object: a fixed-size block of bytes (value bytes and a NUL), fixed at creation.
struct SharedObject {
    std::string name;
    std::string bytes;
};

// The namespace of named objects that every module of the process shares. Objects disappear when
// the last handle (shared_ptr) to them is dropped.
class SharedVariableSpace {
public:
    // The process's own namespace.
    static SharedVariableSpace& process();

    // Opens the object of that name, or creates one of `size` zero bytes. Null when the name is
    // empty or the size not positive.
    std::shared_ptr<SharedObject> createOrOpen(const std::string& name, std::size_t size);
    // Null when no object of that name is alive.
    std::shared_ptr<SharedObject> open(const std::string& name);
    // Guards the bytes of every object of this namespace.
    std::mutex& mutex() { return mutex_; }

private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<SharedObject>> objects_;
};

// A module's registry of the shared variables it published: name -> the handle it keeps.
// Destroying it (the module unloading) releases every value it published.
class CFxSharedVars {
public:
    explicit CFxSharedVars(std::string modulePath,
                           SharedVariableSpace& space = SharedVariableSpace::process());
    CFxSharedVars(const CFxSharedVars&) = delete;
    CFxSharedVars& operator=(const CFxSharedVars&) = delete;
    ~CFxSharedVars();

    const std::string& modulePath() const { return modulePath_; }
    SharedVariableSpace& space() const { return space_; }
    int handleCount() const { return static_cast<int>(handles_.size()); }

private:
    friend bool FxWriteSharedVariable(CFxSharedVars& vars, const std::string& name, const std::string& value);
    std::string modulePath_;
    SharedVariableSpace& space_;
    std::map<std::string, std::shared_ptr<SharedObject>> handles_;
};

// The registry of this copy of the framework (the module that carries it).
CFxSharedVars& FxModuleSharedVars();

// "@" + key + "_" + scope (the module's path for an empty scope), "\" as "/", all lower case.
std::string FxMakeSharedName(const std::string& key, const std::string& scope,
                             CFxSharedVars& vars = FxModuleSharedVars());
bool FxWriteSharedVariable(CFxSharedVars& vars, const std::string& name, const std::string& value);
// The text up to the first NUL; "" with *found 0 when no such variable is alive.
std::string FxReadSharedVariable(const std::string& name, int* found = nullptr,
                                 CFxSharedVars& vars = FxModuleSharedVars());
bool FxWriteSharedVariableByKey(CFxSharedVars& vars, const std::string& key, const std::string& value);
std::string FxReadSharedVariableByKey(const std::string& key, CFxSharedVars& vars = FxModuleSharedVars());
// Sets "pvlanguage" to the value unless some module has set it already.
void FxInitSharedLanguage(const std::string& value, CFxSharedVars& vars = FxModuleSharedVars());
// Nonzero once the module has been marked a released product ("realrelease").
int FxIsRealRelease(CFxSharedVars& vars = FxModuleSharedVars());

} // namespace kq
