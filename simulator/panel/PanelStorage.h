// PanelStorage: where a file named by a panel command lies on this computer. Panel paths are
// written the panel's way ("\" between folders); every path must stay inside the virtual Storage
// Card folder (or, for reading, one of the engine's own folders): absolute paths elsewhere, ".."
// and symbolic links that lead out are refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kq {

// The host path of a panel path. roots[0] is the Storage Card, where relative paths go; further
// roots are other folders a path may name absolutely. Roots are in the disk's form; the panel path
// is code-page text throughout, a root at its head named in the code page too (fromDiskName). Nullopt when
// the path is empty, holds a NUL byte, names a root itself or leads outside every root.
std::optional<std::filesystem::path> StorageHostPath(const std::string& panelPath,
                                                     const std::vector<std::string>& roots);

// The panel's "\" separators as "/".
std::string PanelToHostSeparators(std::string path);

} // namespace kq
