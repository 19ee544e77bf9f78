// Object files and firmware image files made for tests and for trying the IDE by hand.
#include "testing/simmodule/Fixtures.h"

#include "ide/link/ModuleProtocol.h"
#include "testing/TempDir.h"

#include <numeric>

namespace kq::testing {

namespace proto = link::protocol;

// Builds the binary files that the IDE reads, as byte strings in memory, and writes a set of them
// into a folder. Object files are a header followed by a plain image, while firmware files are a
// list of addressed records with encoded data bytes. For firmware the work runs backwards: from a
// wanted checksum, a length and byte values are calculated that add up to it, and only then are
// the records made. The folder writer joins these steps for its tables of images and utilities.
std::string objectFileBytes(char version, const std::vector<unsigned char>& image, std::uint32_t size,
                            const std::string& deviceName) {
    std::string f = "QM";
    f += version;
    f += "000";
    f += static_cast<char>(size & 0xFF);
    f += static_cast<char>((size >> 8) & 0xFF);
    if (version != '2') {
        f += static_cast<char>((size >> 16) & 0xFF);
        // Padding before cutting gives six characters for a name of any length: QM520 gains one
        // space and a longer name is cut.
        f += (deviceName + "      ").substr(0, 6);
    }
    // The size field is the index of the last byte, not a count, so a size of 299 writes 300
    // bytes. Positions past the end of the image are written as zero.
    for (std::uint32_t i = 0; i <= size; ++i)
        f += static_cast<char>(i < image.size() ? image[i] : 0);
    return f;
}

std::string firmwareFileBytes(const std::vector<FirmwareRecord>& records) {
    std::string f;
    for (const auto& r : records) {
        // The address is stored low byte first. Address 0xFFFF is kept for the end mark, so no
        // data record may use it.
        const char rec[6] = {static_cast<char>(r.address & 0xFF),
                             static_cast<char>(r.address >> 8),
                             0,
                             0,
                             0,
                             static_cast<char>(proto::encodeFirmwareFileByte(r.plain))};
        f.append(rec, 6);
    }
    const char end[4] = {static_cast<char>(0xFF), static_cast<char>(0xFF), 0, 0};
    f.append(end, 4);
    return f;
}

ReleaseFirmware releaseFirmware(std::int32_t releaseChecksum) {
    ReleaseFirmware fw;
    fw.second.resize(proto::kFirmwareSecondAreaPages * proto::kPageSize);
    for (std::size_t i = 0; i < fw.second.size(); ++i)
        fw.second[i] = static_cast<unsigned char>(i * 7 + 3);
    // The record of the area's last byte would read as the end mark, so it keeps its pre-fill.
    fw.second.back() = 0xFF;
    const std::int64_t secondSum = std::accumulate(fw.second.begin(), fw.second.end(), std::int64_t{0});

    // The module sums whole pages: the bytes past L are the 0xFF fill.
    auto needFor = [&](std::int64_t l) {
        // A length of 12000 takes 47 pages, or 12032 bytes, so 32 fill bytes add 8160 to the sum.
        // An exact multiple of 256 counts one further page of fill.
        const std::int64_t pages = l / 256 + 1;
        return std::int64_t{releaseChecksum} - secondSum - (pages * 256 - l) * 255;
    };
    // The fill depends on the length and the length on the fill, so a few rounds look for a length
    // whose average byte is near 240. They need not settle on one value, because the base and rest
    // below are worked out from the final length. For a checksum of 3000000 the length ends at
    // 11851, with base 238 and rest 2744.
    std::int64_t length = 12000;
    for (int i = 0; i < 8; ++i)
        length = needFor(length) / 240;
    const std::int64_t need = needFor(length);
    const std::int64_t base = need / length, rest = need % length;
    fw.main.resize(static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i) {
        // Pairs move up and down around the base, so the sum stays and the bytes vary.
        const std::int64_t swing = (i / 2) % 13;
        // The swing is at most 12, which keeps a base near 240 within a byte. A last byte without
        // a partner gets no swing, as nothing would cancel it.
        std::int64_t v = base + (i % 2 ? -swing : (i + 1 < length ? swing : 0));
        // The first rest bytes each take one more, which makes up exactly what the integer
        // division dropped.
        if (i < rest)
            ++v;
        fw.main[static_cast<std::size_t>(i)] = static_cast<unsigned char>(v);
    }
    std::vector<FirmwareRecord> records;
    for (std::size_t i = 0; i < fw.main.size(); ++i)
        records.push_back({static_cast<std::uint16_t>(i), fw.main[i]});
    for (std::size_t i = 0; i + 1 < fw.second.size(); ++i)
        records.push_back({static_cast<std::uint16_t>(0xFC00 + i), fw.second[i]});
    fw.fileBytes = firmwareFileBytes(records);
    return fw;
}

std::vector<std::string> writeProgramFolderFixtures(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Image codes and the release each one carries.
    const std::pair<const char*, const char*> images[] = {
        {"510", "QM510"},  {"520", "QM520"},  {"580", "QM580"},  {"590", "QM590"},  {"620", "QM620"},
        {"680", "QM680"},  {"705", "QM705"},  {"700", "QM700"},  {"43A", "QXP43A"}, {"41A", "QXP41A"},
        {"42A", "QXP42A"}, {"864", "QRB864"}, {"V27", "QV2700"}, {"V28", "QV2820"}, {"75A", ""}};
    for (const auto& [code, model] : images) {
        // Used when no release names the model, so the image still gets a definite checksum.
        std::int32_t sum = 3000000;
        for (const auto& r : proto::kFirmwareReleases)
            if (r.model == model)
                sum = r.checksum;
        const std::string name = std::string("schus") + code + ".$$$";
        writeFile(folder / name, releaseFirmware(sum).fileBytes);
        names.push_back(name);
    }
    // Utility programs: a 16-byte header and a body with room for the clock bytes.
    const std::pair<const char*, const char*> utilities[] = {{"bmpdown.obj", "QV2700"},
                                                             {"touchadjust.obj", "QV2700"},
                                                             {"bmpdown28.obj", "QV2820"},
                                                             {"touchadjust28.obj", "QV2820"},
                                                             {"Rtcset2820.obj", "QV2820"}};
    for (const auto& [name, model] : utilities) {
        std::vector<unsigned char> image(300);
        // The first letter of the name shifts the pattern, so files with different initials get
        // different images.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 13 + name[0]);
        writeFile(folder / name, objectFileBytes('3', image, 299, model));
        names.push_back(name);
    }
    return names;
}

} // namespace kq::testing
