// Loading optional libraries from the resource folder by absolute path.
#include "platform/OptionalLibrary.h"

#include "platform/Folders.h"

#include <dlfcn.h>

namespace kq::platform {

namespace {

// Kept per thread: lastError() reports only on the calling thread's latest open(), and is empty
// after a success.
thread_local std::string lastErrorText;

} // namespace

std::filesystem::path OptionalLibrary::resourceFolder() {
    return resourceDir();
}

std::unique_ptr<OptionalLibrary> OptionalLibrary::open(const std::string& fileName,
                                                       const std::filesystem::path& folder) {
    lastErrorText.clear();
    const std::filesystem::path name(fileName);
    // "sub/libfoo.so" has a parent path, but "." and ".." have none, so they are compared by name.
    if (fileName.empty() || name.has_parent_path() || fileName == "." || fileName == "..") {
        lastErrorText = "not a plain file name: " + fileName;
        return nullptr;
    }
    std::error_code ec;
    // A relative folder, which KQ_RESOURCE_DIR may give, is resolved against the current folder.
    const std::filesystem::path path = std::filesystem::absolute(folder, ec) / name;
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        lastErrorText = "not available: " + path.string();
        return nullptr;
    }
    // An absolute path: the loader takes this file and searches nowhere else for it.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        lastErrorText = why ? why : ("cannot load " + path.string());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OptionalLibrary>(new OptionalLibrary(handle, path));
}

// Pointers from symbol() must not be used after this, as closing the last handle can unload the
// library.
OptionalLibrary::~OptionalLibrary() {
    ::dlclose(handle_);
}

void* OptionalLibrary::symbol(const char* name) const {
    return name ? ::dlsym(handle_, name) : nullptr;
}

const std::string& OptionalLibrary::lastError() {
    return lastErrorText;
}

} // namespace kq::platform
