// The questions about files that every command asks in the same words.
#include "ide/texts/FileQuestions.h"

namespace kq::texts {

std::string overwriteQuestion(const std::string& path) {
    return "Overwrite ? [" + path + "] ";
}

} // namespace kq::texts
