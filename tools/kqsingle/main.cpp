// kqsingle: assembles an AVR source into a relocatable object file and, with -L, a listing.
//
//   kqsingle source [-L] [-l listing] [-o object] [-v0..-v6] [-I folder]...
//
// A source named without an extension gets ".s90". The object is the source name with ".R90" in place
// of its extension, the listing the same with ".LST", both in the current folder unless -o or -l name
// them. A name that does not exist as written is looked for ignoring case. Exit status: 0 when the
// source assembled without error, 1 after assembly errors (the listing shows them; no object is left
// behind), 2 when the command line or the source file is unusable.
#include "tools/kqsingle/Assembler.h"
#include "tools/kqsingle/FileAccess.h"
#include "tools/kqsingle/ToolFiles.h"

#include "platform/WholeFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

int usage(const std::string& why) {
    std::fprintf(
        stderr, "kqsingle: %s\nusage: kqsingle source [-L] [-l listing] [-o object] [-v0..-v6] [-I folder]\n",
        why.c_str());
    return 2;
}

std::string withoutExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        return path.substr(0, dot);
    }
    return path;
}

bool hasExtension(const std::string& path) {
    return withoutExtension(path) != path;
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int run(int argc, char** argv) {
    using namespace kq::assembler;
    std::string source;
    std::string listingPath;
    std::string objectPath;
    bool listing = false;
    AssemblerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.empty() || a == " ") {
            continue; // the IDE's command line ends in a blank
        }
        if (a == "-L") {
            listing = true;
        } else if (a.rfind("-l", 0) == 0 || a.rfind("-o", 0) == 0 || a.rfind("-I", 0) == 0) {
            std::string value = a.substr(2);
            if (value.empty()) {
                if (i + 1 >= argc) {
                    return usage("option " + a + " needs a value");
                }
                value = argv[++i];
            }
            if (a[1] == 'l') {
                listing = true;
                listingPath = value;
            } else if (a[1] == 'o') {
                objectPath = value;
            } else {
                options.includeDirs.push_back(value);
            }
        } else if (a.size() == 3 && a[0] == '-' && a[1] == 'v' && a[2] >= '0' && a[2] <= '6') {
            // processor option: every core of the supported families takes the whole instruction set
        } else if (a[0] == '-') {
            return usage("unknown option " + a);
        } else if (source.empty()) {
            source = a;
        } else {
            return usage("more than one source file");
        }
    }
    if (source.empty()) {
        return usage("no source file");
    }
    const std::string named = hasExtension(source) ? source : source + ".s90";
    const std::string base = withoutExtension(source);
    if (objectPath.empty()) {
        objectPath = base.substr(base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1) + ".R90";
    }
    if (listing && listingPath.empty()) {
        listingPath = baseName(base) + ".LST";
    }

    DiskFileAccess disk;
    const auto found = disk.find("", named);
    if (!found) {
        removeStaleOutput(objectPath);
        if (listing) {
            removeStaleOutput(listingPath);
        }
        std::fprintf(stderr, "kqsingle: error: cannot open source file %s\n", named.c_str());
        return 2;
    }
    options.sourcePath = *found;
    options.listing = listing;
    options.moduleName = baseName(base);
    const AssemblyResult result = assemble(options, disk);
    for (const auto& m : result.messages) {
        std::fprintf(stderr, "%s\n", m.c_str());
    }
    bool ok = true;
    if (listing && !kq::platform::writeFileAtomic(listingPath, result.listing)) {
        std::fprintf(stderr, "kqsingle: error: cannot write listing %s\n", listingPath.c_str());
        ok = false;
    }
    if (result.errorCount > 0) {
        removeStaleOutput(objectPath);
        std::fprintf(stderr, "kqsingle: %d error(s)\n", result.errorCount);
        return 1;
    }
    if (!kq::platform::writeFileAtomic(objectPath, writeObject(result.module))) {
        std::fprintf(stderr, "kqsingle: error: cannot write object file %s\n", objectPath.c_str());
        removeStaleOutput(objectPath);
        return 2;
    }
    // The outputs are on the disk: the process ends here rather than take apart the module record by
    // record.
    std::fflush(nullptr);
    std::_Exit(ok ? 0 : 2);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kqsingle: error: %s\n", e.what());
        return 2;
    }
}
