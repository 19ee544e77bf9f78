// An optional outside library, loaded only from an absolute path inside the resource folder (never
// through the loader's search path); absent means "not available".
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kq::platform {

class OptionalLibrary {
public:
    // fileName is a plain file name ("libfoo.so"); anything with a folder part is refused (null).
    // Null also when the file is missing or does not load; lastError() then says why.
    static std::unique_ptr<OptionalLibrary> open(const std::string& fileName,
                                                 const std::filesystem::path& folder = resourceFolder());
    ~OptionalLibrary();
    OptionalLibrary(const OptionalLibrary&) = delete;
    OptionalLibrary& operator=(const OptionalLibrary&) = delete;

    // Null when the library has no such symbol.
    void* symbol(const char* name) const;
    const std::filesystem::path& path() const { return path_; }
    static const std::string& lastError();

private:
    OptionalLibrary(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
    static std::filesystem::path resourceFolder();
    void* handle_;
    std::filesystem::path path_;
};

} // namespace kq::platform
