// Pass 4: labels placed, references filled, the hex text turned into the object image.
#include "ide/compiler/Linker.h"

#include <algorithm>

#include "ide/compiler/NumberText.h"
#include "platform/Folders.h"

namespace kq::Compile {

namespace {

bool isHexText(const std::string& line) {
    for (char c : line)
        if (NumberText::hexDigit(c) < 0)
            return false;
    return true;
}

std::int16_t markerLineNo(const std::string& line) {
    double v = line.size() >= 8 ? NumberText::val(line.substr(7, 5)) : 0.0;
    return static_cast<std::int16_t>(v > 32767 ? 32767 : v);
}

const char* const kHeaderMark = "BRANDEL";

// Refusals of lines and sizes that the hex text must never hold.
void refuse(CompilerState& st, const std::string& english, const std::string& koreanUtf8, bool atLine) {
    if (atLine) {
        const int line = st.LineNo + 1;
        st.host().gotoLine(line);
        st.host().setStatusPanel(3, "Line : " + std::to_string(line));
    }
    st.message(st.choose(english, koreanUtf8), kCompileErrorTitle);
}

} // namespace

std::int16_t FindLinkLabel(const CompilerState& st, const std::string& name) {
    return static_cast<std::int16_t>(st.linkLabels.find(name));
}

std::int16_t LinkProgram(CompilerState& st) {
    const auto path = st.intermediateFile(kHexObjectTextFile);
    if (!st.objIn.open(path)) {
        st.message("Open Error:" + platform::fromDiskName(path.string()), kCompileErrorTitle);
        st.objIn.close();
        return -1;
    }

    // Label pass: every label gets the address of the byte that follows it.
    std::int32_t address = kFirstLabelAddress;
    st.linkLabels.setCount(0);
    while (!st.objIn.atEnd()) {
        const std::string line = st.objIn.readLine();
        if (!line.empty() && line.back() == ':') {
            const std::string name = line.substr(0, line.size() - 1);
            if (FindLinkLabel(st, name) != -1) {
                const int at = st.LineNo + 1;
                st.host().gotoLine(at);
                st.host().setStatusPanel(3, "Line : " + std::to_string(at));
                st.message(st.choose("Duplication Label name  : ", "중복된 라벨명입니다. : ") + line,
                           kCompileErrorTitle);
                st.objIn.close();
                return -1;
            }
            try {
                st.linkLabels.append(name, address);
            } catch (const TableFull& full) {
                refuse(st, full.english(), full.korean(), true);
                st.objIn.close();
                return -1;
            }
        } else if (line.rfind("<line", 0) == 0) {
            st.LineNo = markerLineNo(line);
        } else if (!line.empty() && line[0] == ';') {
            address += 3;
        } else {
            if (!isHexText(line)) {
                // Pass 3 never writes anything else; a line that is no hex would misplace every label.
                refuse(st, "System Error : Invalid object line \"" + line + "\"",
                       "System Error : 잘못된 오브젝트 줄 \"" + line + "\" 입니다.", true);
                st.objIn.close();
                return -1;
            }
            address += static_cast<std::int32_t>(line.size() / 2);
        }
    }
    st.objIn.close();

    if (!st.objIn.open(path)) {
        st.message("Open Error:" + platform::fromDiskName(path.string()), st.productTitle + " Error !");
        st.objIn.close();
        return -1;
    }

    // Byte pass. The header is written whole on every link so that nothing of an earlier
    // compile or of a loaded object file stays in it.
    std::vector<std::uint8_t>& bytes = st.image.bytes;
    std::fill(bytes.begin(), bytes.begin() + 16, 0);
    std::int32_t size = 16;
    const std::int32_t capacity = static_cast<std::int32_t>(bytes.size());
    auto tooLarge = [&] {
        refuse(st, "Program too large : the object image exceeds " + std::to_string(capacity - 1) + " Bytes",
               "프로그램이 너무 큽니다 : 오브젝트 이미지가 " + std::to_string(capacity - 1) +
                   " 바이트를 넘습니다",
               false);
        st.objIn.close();
        return std::int16_t{-1};
    };
    while (!st.objIn.atEnd()) {
        const std::string line = st.objIn.readLine();
        if ((!line.empty() && line.back() == ':') || line.rfind("<line", 0) == 0)
            continue;
        if (!line.empty() && line[0] == ';') {
            const int i = FindLinkLabel(st, line.substr(1));
            if (i == -1) {
                st.message("Link Error! Can't found " + line, kCompileErrorTitle);
                st.objIn.close();
                return -1;
            }
            if (size + 3 > capacity - 1)
                return tooLarge();
            const std::int32_t a = st.linkLabels.address(i);
            bytes[static_cast<std::size_t>(size)] = static_cast<std::uint8_t>(a & 0xFF);
            bytes[static_cast<std::size_t>(size + 1)] = static_cast<std::uint8_t>((a >> 8) & 0xFF);
            bytes[static_cast<std::size_t>(size + 2)] = static_cast<std::uint8_t>((a >> 16) & 0xFF);
            size += 3;
            continue;
        }
        for (std::size_t k = 0; k < line.size(); k += 2) {
            if (size + 1 > capacity - 1)
                return tooLarge();
            int v = NumberText::hexDigit(line[k]);
            if (k + 1 < line.size())
                v = v * 16 + NumberText::hexDigit(line[k + 1]);
            bytes[static_cast<std::size_t>(size)] = static_cast<std::uint8_t>(v);
            ++size;
        }
    }
    st.objIn.close();

    // An odd size is made even with a defined pad byte.
    if (size % 2 != 0) {
        bytes[static_cast<std::size_t>(size)] = 0;
        ++size;
    }
    // The byte behind the image goes into the object file as well: keep it defined.
    bytes[static_cast<std::size_t>(size)] = 0;
    st.image.size = size;
    // A ladder program's image jumps to the ladder code that only the ladder build appends.
    st.image.ladderCodeMissing = st.target.UsesLadder;

    if (st.target.UsesLadder) {
        const std::int32_t k = size / 2 + 0x6000;
        for (int j = 0; j < 2; ++j) {
            const std::int32_t w = k + 2 * j;
            bytes[static_cast<std::size_t>(4 * j)] = static_cast<std::uint8_t>(0x0C + ((w / 65536) % 256));
            bytes[static_cast<std::size_t>(4 * j + 1)] = 0x94;
            bytes[static_cast<std::size_t>(4 * j + 2)] = static_cast<std::uint8_t>(w % 256);
            bytes[static_cast<std::size_t>(4 * j + 3)] = static_cast<std::uint8_t>((w / 256) % 256);
        }
    }
    bytes[8] = 0;
    for (int j = 0; j < 7; ++j)
        bytes[static_cast<std::size_t>(9 + j)] = static_cast<std::uint8_t>(kHeaderMark[j]);
    return 0;
}

} // namespace kq::Compile
