// The questions about files that every command asks in the same words.
#pragma once

#include <string>

namespace kq::texts {

// Asked before a file the user named is replaced.
std::string overwriteQuestion(const std::string& path);

} // namespace kq::texts
