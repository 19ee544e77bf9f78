// The language the system words its messages in (the reason of a failed file operation), set for a
// test: the C library's own translations, in UTF-8, as a user of that language gets them.
#pragma once

#include <string>

namespace kq::testing {

// For the object's lifetime the C library's messages come in `language` ("ko") and UTF-8; the
// locale and the language the process had come back however the test ends.
class ScopedSystemLanguage {
public:
    explicit ScopedSystemLanguage(const char* language);
    ~ScopedSystemLanguage();
    ScopedSystemLanguage(const ScopedSystemLanguage&) = delete;
    ScopedSystemLanguage& operator=(const ScopedSystemLanguage&) = delete;

    // The system's reason for an error number, as a failed save reports it.
    static std::string reason(int error);
    // True when the reason for `error` is no longer the untranslated English one (the system has
    // the language's translations).
    bool translates(int error) const;

private:
    std::string savedCtype_;
    std::string savedMessages_;
    bool hadLanguage_ = false;
    std::string savedLanguage_;
};

} // namespace kq::testing
