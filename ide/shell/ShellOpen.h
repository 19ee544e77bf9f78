// Opening a document or a web address in the program the desktop chooses for it.
#pragma once

#include <string>

namespace kq::shell::FileManage {

// -1 when the desktop took the document, 0 otherwise. Only the "open" verb is known.
int ShellOpen(const std::string& document, int showCommand, const std::string& parameters,
              const std::string& folder, const std::string& verb);

} // namespace kq::shell::FileManage
