// Panel paths to host paths, kept inside the Storage Card.
#include "simulator/panel/PanelStorage.h"

#include <algorithm>

namespace kq {

namespace fs = std::filesystem;

namespace {

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Whether `inner` lies strictly below `outer` (both already resolved).
bool strictlyBelow(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // a trailing separator of the folder
        if (i == inner.end() || *i != *o)
            return false;
    }
    for (; i != inner.end(); ++i)
        if (!i->empty())
            return true;
    return false;
}

std::optional<fs::path> inside(const std::string& root, const std::string& relative) {
    const fs::path rel = fs::path(relative).lexically_normal();
    if (rel.empty() || rel.is_absolute() || rel == ".")
        return std::nullopt;
    if (std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; }))
        return std::nullopt;
    const fs::path full = fs::path(root) / rel;
    // Links are followed as far as the path exists: what they lead to must stay inside too.
    std::error_code ec1;
    std::error_code ec2;
    const fs::path realRoot = fs::weakly_canonical(root, ec1);
    const fs::path realFull = fs::weakly_canonical(full, ec2);
    if (ec1 || ec2 || !strictlyBelow(realFull, realRoot))
        return std::nullopt;
    return full;
}

} // namespace

std::string PanelToHostSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::optional<fs::path> StorageHostPath(const std::string& panelPath, const std::vector<std::string>& roots) {
    if (panelPath.empty() || roots.empty() || roots[0].empty())
        return std::nullopt;
    const std::string path = PanelToHostSeparators(panelPath);
    for (const std::string& given : roots) {
        if (given.empty())
            continue;
        const std::string root = withoutTrailingSlashes(PanelToHostSeparators(given));
        if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')
            return inside(root, path.substr(root.size() + 1));
    }
    // Anything else absolute (a host path or a drive) lies outside.
    if (path[0] == '/' || (path.size() >= 2 && path[1] == ':'))
        return std::nullopt;
    return inside(withoutTrailingSlashes(PanelToHostSeparators(roots[0])), path);
}

} // namespace kq
