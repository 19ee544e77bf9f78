// kqdouble: links kqsingle object files and writes the code as Intel HEX.
//
//   kqdouble object... -Fintel-standard -o output -Z(CODE)SEGMENT[,SEGMENT...]=start[-end]...
//
// Addresses are hexadecimal byte addresses. An object file that does not exist as written is looked for
// ignoring case. Exit status: 0 after a successful link, 1 after link errors (no output is left
// behind), 2 when the command line or an object file is unusable.
#include "tools/kqdouble/IntelHex.h"
#include "tools/kqdouble/Linker.h"
#include "tools/kqsingle/FileAccess.h"
#include "tools/kqsingle/ObjectFile.h"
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
        stderr,
        "kqdouble: %s\nusage: kqdouble object... -Fintel-standard -o output -Z(CODE)SEGMENT=address\n",
        why.c_str());
    return 2;
}

int run(int argc, char** argv) {
    using namespace kq;
    std::vector<std::string> objects;
    std::vector<linker::Placement> placements;
    std::string output;
    std::string format = "intel-standard";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.empty() || a == " ") {
            continue;
        }
        if (a.rfind("-F", 0) == 0) {
            format = a.size() > 2 ? a.substr(2) : (i + 1 < argc ? argv[++i] : "");
        } else if (a.rfind("-o", 0) == 0) {
            output = a.size() > 2 ? a.substr(2) : (i + 1 < argc ? argv[++i] : "");
        } else if (a.rfind("-Z", 0) == 0) {
            std::string error;
            auto p = linker::parsePlacement(a, error);
            if (!p) {
                return usage(error);
            }
            placements.push_back(*p);
        } else if (a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            objects.push_back(a);
        }
    }
    if (output.empty()) {
        return usage("no output file (-o)");
    }
    if (format != "intel-standard") {
        assembler::removeStaleOutput(output);
        return usage("unsupported output format " + format);
    }
    if (objects.empty()) {
        assembler::removeStaleOutput(output);
        return usage("no object file");
    }
    assembler::DiskFileAccess disk;
    std::vector<assembler::ObjectModule> modules;
    for (const auto& name : objects) {
        const auto path = disk.find("", name);
        const auto text = path ? disk.read(*path) : std::nullopt;
        if (!text) {
            assembler::removeStaleOutput(output);
            std::fprintf(stderr, "kqdouble: error: cannot open object file %s\n", name.c_str());
            return 2;
        }
        std::string error;
        auto module = assembler::readObject(*text, error);
        if (!module) {
            assembler::removeStaleOutput(output);
            std::fprintf(stderr, "kqdouble: error: %s: %s\n", name.c_str(), error.c_str());
            return 2;
        }
        modules.push_back(std::move(*module));
    }
    const auto result = linker::link(modules, placements);
    if (!result.errors.empty()) {
        for (const auto& e : result.errors) {
            std::fprintf(stderr, "kqdouble: error: %s\n", e.c_str());
        }
        assembler::removeStaleOutput(output);
        return 1;
    }
    if (!platform::writeFileAtomic(output, linker::writeIntelHex(result.start, result.image))) {
        std::fprintf(stderr, "kqdouble: error: cannot write %s\n", output.c_str());
        assembler::removeStaleOutput(output);
        return 2;
    }
    // The output is on the disk: the process ends here rather than take apart thousands of records
    // one by one, which would cost a good part of the link's own time.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kqdouble: error: %s\n", e.what());
        return 2;
    }
}
