// The file commands of the Storage Card: writing, appending, deleting, copying, folders, reading
// back as an event packet or into a variable, command files and file events.
#include "framework/FxTraceClient.h"
#include "platform/WholeFile.h"
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"
#include "simulator/panel/PanelEventPacket.h"

#include <algorithm>
#include <fstream>

namespace kq {

namespace fs = std::filesystem;

namespace {

// The most a file-read reply carries: its length field is 16 bits wide, so a reply never claims
// more than 65535 bytes in all (6 bytes of frame in binary mode, 10 in text mode plus two hex
// digits per byte).
constexpr int kMaxReadBinary = 0xFFFF - 6 - 2;
constexpr int kMaxReadText = (0xFFFF - 10 - 3) / 2;
// freadtovar keeps at most what the receive buffer may hold.
constexpr int kMaxReadToVar = CQlwPanelEngine::kMaxOverflowBytes;

void createParentFolders(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec); // a failure shows when the file is opened
}

// A new content replaces the file in one step, so that a crash or a full disk leaves the old file
// whole; an append only adds at the end.
bool writeText(const fs::path& path, const std::string& text, bool append) {
    createParentFolders(path);
    if (!append)
        return platform::writeFileAtomic(path, text);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return static_cast<bool>(out);
}

void noticeWriteFailure(CQlwPanelEngine& e, const fs::path& file) {
    e.ShowSysMessage("File Write Fail : " + e.NoticeName(file), kErrorNoticeMs, kErrorNoticeColor);
}

// Up to `limit` bytes from the offset; true only when all that was asked for arrived. A read the limit
// cuts short keeps the part that fits but is no success.
bool readSlice(const fs::path& path, int offset, int length, int limit, std::string& data) {
    data.clear();
    createParentFolders(path);
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || !fs::is_regular_file(path, ec) || offset < 0)
        return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size <= static_cast<std::uintmax_t>(offset))
        return false;
    std::uintmax_t n = size - static_cast<std::uintmax_t>(offset);
    if (length != NotGivenNumber && length >= 0 && static_cast<std::uintmax_t>(length) < n)
        n = static_cast<std::uintmax_t>(length);
    const bool cutShort = n > static_cast<std::uintmax_t>(limit);
    n = std::min<std::uintmax_t>(n, static_cast<std::uintmax_t>(limit));
    if (length != NotGivenNumber && length <= 0)
        return false;
    data.resize(static_cast<std::size_t>(n));
    in.seekg(offset);
    in.read(data.data(), static_cast<std::streamsize>(n));
    const bool whole = in.gcount() == static_cast<std::streamsize>(n);
    if (!whole)
        data.clear();
    return whole && !cutShort;
}

} // namespace

void RegisterFileCommands(CQlwPanelEngine& e) {
    using Access = CQlwPanelEngine::Access;
    e.SetExecutor(kCmdFCreate, [&e](CQlwHCCommand& c) {
        if (const auto path = e.CardPath(c.fileName, Access::kWrite)) {
            FxTraceSend(("writing {" + c.fileText + "}").c_str(), false);
            if (!writeText(*path, ExpandNewlineMarkers(c.fileText), false))
                noticeWriteFailure(e, *path);
        }
        return true;
    });
    e.SetExecutor(kCmdFAppend, [&e](CQlwHCCommand& c) {
        if (const auto path = e.CardPath(c.fileName, Access::kWrite)) {
            FxTraceSend(("writing {" + c.fileText + "}").c_str(), false);
            if (!writeText(*path, ExpandNewlineMarkers(c.fileText), true))
                noticeWriteFailure(e, *path);
        }
        return true;
    });
    e.SetExecutor(kCmdFDelete, [&e](CQlwHCCommand& c) {
        std::error_code ec;
        if (const auto path = e.CardPath(c.fileName, Access::kWrite); path && !fs::is_directory(*path, ec))
            fs::remove(*path, ec);
        return true;
    });
    e.SetExecutor(kCmdFCopy, [&e](CQlwHCCommand& c) {
        const auto from = e.CardPath(c.fileName, Access::kRead);
        const auto to = from ? e.CardPath(c.fileName2, Access::kWrite) : std::nullopt;
        std::error_code ec;
        std::string bytes;
        if (!from || !to || !fs::is_regular_file(*from, ec) || !platform::readFile(*from, bytes))
            return true;
        if (!platform::writeFileAtomic(*to, bytes))
            noticeWriteFailure(e, *to);
        return true;
    });
    e.SetExecutor(kCmdMakeDir, [&e](CQlwHCCommand& c) {
        std::error_code ec;
        if (const auto path = e.CardPath(c.fileName, Access::kWrite))
            fs::create_directory(*path, ec);
        return true;
    });
    e.SetExecutor(kCmdFileCmd, [&e](CQlwHCCommand& c) {
        e.FGHCMount1(c.fileName);
        return true;
    });
    e.SetExecutor(kCmdFileEventOn, [&e](CQlwHCCommand& c) {
        // A file that could never be run is refused now, while the program still hears of it.
        if (!e.CardPath(c.fileName, Access::kRead))
            return true;
        const std::string key = std::to_string(c.eventCode);
        e.files.fileEventHandlers[key] = c.fileName;
        e.files.fileEventConditions[key] = c.eventCondition;
        return true;
    });
    e.SetExecutor(kCmdFileEventOff, [&e](CQlwHCCommand& c) {
        e.files.fileEventHandlers.erase(std::to_string(c.eventCode));
        return true;
    });
    e.SetExecutor(kCmdFRead, [&e](CQlwHCCommand& c) {
        const bool binary = e.BinaryPackets();
        std::string data;
        bool ok = false;
        if (const auto path = e.CardPath(c.fileName, Access::kRead))
            ok = readSlice(*path, c.readOffset, c.readLength, binary ? kMaxReadBinary : kMaxReadText, data);
        std::string payload;
        int length = 0;
        if (binary) {
            payload =
                std::string(1, static_cast<char>(c.readMode & 0xFF)) + static_cast<char>(ok ? 1 : 0) + data;
            length = static_cast<int>(payload.size()) + 6;
        } else {
            payload = HexField(static_cast<unsigned>(c.readMode), 2) + (ok ? "1" : "0");
            for (char byte : data)
                payload += HexField(static_cast<unsigned char>(byte), 2);
            length = static_cast<int>(payload.size()) + 10;
        }
        e.TCSend(kEventFileRead, payload, length);
        return true;
    });
    e.SetExecutor(kCmdFReadToVar, [&e](CQlwHCCommand& c) {
        std::string data;
        if (const auto path = e.CardPath(c.fileName, Access::kRead))
            readSlice(*path, c.readOffset, c.readLength, kMaxReadToVar, data);
        data = data.substr(0, data.find('\0'));
        FxTraceSend(("FReadToVar : " + data).c_str(), false);
        FxTraceSend(("Key - " + c.varName).c_str(), false);
        e.SetVariable(c.varName, data);
        return true;
    });
}

} // namespace kq
