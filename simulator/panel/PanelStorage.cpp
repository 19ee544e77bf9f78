// Panel paths to host paths, kept inside the Storage Card.
#include "simulator/panel/PanelStorage.h"

#include "platform/Folders.h"

#include <algorithm>
#include <deque>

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

// Where the system lands when it opens the path: every link is followed, also one whose target does
// not exist yet (opening for writing would create that target), and the part that does not exist
// is taken as written. Nullopt for a loop of links or a link that cannot be read.
std::optional<fs::path> resolveEveryComponent(const fs::path& path) {
    constexpr int kMaxLinks = 40; // as the system gives up
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec)
        return std::nullopt;
    const fs::path relative = absolute.relative_path();
    std::deque<fs::path> rest(relative.begin(), relative.end());
    fs::path done = absolute.root_path();
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            done = done.parent_path();
            continue;
        }
        const fs::path next = done / part;
        if (!fs::is_symlink(fs::symlink_status(next, ec))) {
            done = next;
            continue;
        }
        const fs::path target = fs::read_symlink(next, ec);
        if (ec || ++links > kMaxLinks)
            return std::nullopt;
        if (target.is_absolute())
            done = target.root_path();
        const fs::path targetRest = target.relative_path();
        rest.insert(rest.begin(), targetRest.begin(), targetRest.end());
    }
    return done;
}

std::optional<fs::path> inside(const std::string& root, const std::string& relative) {
    const fs::path rel = fs::path(relative).lexically_normal();
    if (rel.empty() || rel.is_absolute() || rel == ".")
        return std::nullopt;
    if (std::any_of(rel.begin(), rel.end(), [](const fs::path& part) { return part == ".."; }))
        return std::nullopt;
    const fs::path full = fs::path(root) / rel;
    // What the links lead to must stay inside too.
    const std::optional<fs::path> realRoot = resolveEveryComponent(root);
    const std::optional<fs::path> realFull = resolveEveryComponent(full);
    if (!realRoot || !realFull || !strictlyBelow(*realFull, *realRoot))
        return std::nullopt;
    return full;
}

} // namespace

std::string PanelToHostSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::optional<fs::path> StorageHostPath(const std::string& panelPath, const std::vector<std::string>& roots) {
    // The system ends a name at a NUL byte: such a path would open another file than the one
    // checked here.
    if (panelPath.empty() || roots.empty() || roots[0].empty() || panelPath.find('\0') != std::string::npos)
        return std::nullopt;
    // The path is the panel's text throughout: a root at its head is named in the code page (as
    // resolution put it there) and stands for the root's own disk name, which is never made back
    // from that text; what follows becomes the disk's form by its characters.
    for (const std::string& given : roots) {
        if (given.empty())
            continue;
        const std::string root = withoutTrailingSlashes(PanelToHostSeparators(given));
        const std::string rootName = platform::fromDiskName(root);
        if (panelPath.size() > rootName.size() &&
            platform::toNativePath(panelPath.substr(0, rootName.size() + 1)) == rootName + "/")
            return inside(root,
                          platform::toDiskName(std::string_view(panelPath).substr(rootName.size() + 1)));
    }
    // Anything else absolute (a host path or a drive) lies outside.
    if (panelPath[0] == '/' || panelPath[0] == '\\' || (panelPath.size() >= 2 && panelPath[1] == ':'))
        return std::nullopt;
    return inside(withoutTrailingSlashes(PanelToHostSeparators(roots[0])), platform::toDiskName(panelPath));
}

} // namespace kq
