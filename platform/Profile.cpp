// INI private-profile files: reading keys and sections, and line-preserving atomic rewrites.
#include "platform/Profile.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace kq::platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names compare without case; a trail byte is never folded, so two different double-byte
// characters never compare equal.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lowerAnsi(a) == lowerAnsi(b);
}

struct Line {
    enum Kind { Other, Blank, Comment, Section, Key };
    std::string raw; // the line as in the file, without its end
    std::string eol; // "\r\n", "\n", or "" for a last line without an end
    Kind kind = Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed
    bool hasValue = false;
};

Line classify(std::string raw, std::string eol) {
    Line l;
    l.raw = std::move(raw);
    l.eol = std::move(eol);
    std::string_view t = trim(l.raw);
    if (t.empty()) {
        l.kind = Line::Blank;
    } else if (t.front() == ';') {
        l.kind = Line::Comment;
    } else if (t.front() == '[') {
        std::size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            l.kind = Line::Section;
            l.name = std::string(trim(t.substr(1, close - 1)));
        }
    } else {
        l.kind = Line::Key;
        std::size_t eq = t.find('=');
        if (eq == std::string_view::npos) {
            l.name = std::string(t);
        } else {
            l.name = std::string(trim(t.substr(0, eq)));
            l.value = std::string(trim(t.substr(eq + 1)));
            l.hasValue = true;
        }
    }
    return l;
}

struct IniFile {
    std::vector<Line> lines;
    std::string newLine = "\r\n"; // what new lines end with: the file's own habit, else CR LF

    static IniFile parse(std::string_view bytes) {
        IniFile f;
        std::size_t pos = 0;
        bool sawEol = false;
        while (pos < bytes.size()) {
            std::size_t nl = bytes.find('\n', pos);
            std::string_view raw =
                bytes.substr(pos, nl == std::string_view::npos ? bytes.size() - pos : nl - pos);
            std::string eol;
            if (nl != std::string_view::npos) {
                eol = "\n";
                if (!raw.empty() && raw.back() == '\r') {
                    raw.remove_suffix(1);
                    eol = "\r\n";
                }
                if (!sawEol) {
                    f.newLine = eol;
                    sawEol = true;
                }
            }
            f.lines.push_back(classify(std::string(raw), eol));
            pos = nl == std::string_view::npos ? bytes.size() : nl + 1;
        }
        return f;
    }

    std::string serialize() const {
        std::string out;
        for (const Line& l : lines)
            out += l.raw + l.eol;
        return out;
    }

    // [begin, end) of the first section of that name: begin is its header line.
    std::optional<std::pair<std::size_t, std::size_t>> findSection(std::string_view section) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind != Line::Section || !sameName(lines[i].name, section))
                continue;
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Section)
                ++end;
            return std::make_pair(i, end);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const {
        auto sec = findSection(section);
        if (!sec)
            return std::nullopt;
        for (std::size_t i = sec->first + 1; i < sec->second; ++i)
            if (lines[i].kind == Line::Key && sameName(lines[i].name, key))
                return i;
        return std::nullopt;
    }

    void insert(std::size_t at, std::string raw) {
        // The line before must end before another can follow it.
        if (at > 0 && lines[at - 1].eol.empty())
            lines[at - 1].eol = newLine;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), classify(std::move(raw), newLine));
    }

    // Where a new key of the section goes: after its last line that is not blank.
    std::size_t appendPoint(std::pair<std::size_t, std::size_t> sec) const {
        std::size_t at = sec.second;
        while (at > sec.first + 1 && lines[at - 1].kind == Line::Blank)
            --at;
        return at;
    }

    std::pair<std::size_t, std::size_t> addSection(const std::string& section) {
        if (!lines.empty() && lines.back().kind != Line::Blank)
            insert(lines.size(), "");
        insert(lines.size(), "[" + section + "]");
        return {lines.size() - 1, lines.size()};
    }
};

std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

bool hasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// Text that would change the file's structure when written (a line break starting a new key or
// section, a "=" inside a key name, a "]" inside a section name) is refused rather than written.
bool validSection(std::string_view s) {
    return !trim(s).empty() && !hasLineBreakOrNul(s) && s.find(']') == s.npos;
}

bool validKey(std::string_view k) {
    std::string_view t = trim(k);
    return !t.empty() && !hasLineBreakOrNul(k) && k.find('=') == k.npos && t.front() != '[' &&
           t.front() != ';';
}

enum class Load { Ok, Missing, Unreadable };

Load loadFile(const std::filesystem::path& path, IniFile& out) {
    std::string bytes;
    if (!readFile(path, bytes)) {
        std::error_code ec;
        return std::filesystem::exists(path, ec) || ec ? Load::Unreadable : Load::Missing;
    }
    out = IniFile::parse(bytes);
    return Load::Ok;
}

// Reads the key's value as the original's reader hands it out, before the buffer cut.
std::optional<std::string> readValue(const std::string& section, const std::string& key,
                                     const std::string& file) {
    IniFile f;
    if (loadFile(profilePath(file), f) != Load::Ok)
        return std::nullopt;
    auto at = f.findKey(section, key);
    if (!at || !f.lines[*at].hasValue)
        return std::nullopt;
    std::string v = f.lines[*at].value;
    // A C string ends at its first NUL; a binary file must not smuggle more through.
    if (std::size_t nul = v.find('\0'); nul != v.npos)
        v.resize(nul);
    // A value quoted on both ends loses its quotes.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Cut to what a buffer of that size holds, without leaving half a double-byte character.
std::string cutToBuffer(std::string v, std::size_t bufferSize) {
    if (bufferSize == 0)
        return {};
    if (v.size() <= bufferSize - 1)
        return v;
    std::size_t pos = 0;
    std::size_t keep = 0;
    while (pos < v.size()) {
        std::size_t len = charLength(v, pos);
        if (pos + len > bufferSize - 1)
            break;
        pos += len;
        keep = pos;
    }
    v.resize(keep);
    return v;
}

template <typename Change> bool rewrite(const std::string& file, std::string& reason, Change change) {
    std::lock_guard<std::mutex> lock(writeMutex());
    std::filesystem::path path = profilePath(file);
    IniFile f;
    if (loadFile(path, f) == Load::Unreadable) {
        reason = std::generic_category().message(errno != 0 ? errno : EIO);
        return false; // never replace a file we could not read
    }
    std::string before = f.serialize();
    if (!change(f)) {
        reason = std::generic_category().message(EINVAL);
        return false;
    }
    std::string after = f.serialize();
    std::error_code ec;
    if (after == before && std::filesystem::exists(path, ec))
        return true;
    return writeFileAtomic(path, after, reason);
}

} // namespace

std::filesystem::path profilePath(const std::string& file) {
    // A bare name lives in the settings folder, as the original's lives in the Windows folder.
    if (file.find('/') == std::string::npos && file.find('\\') == std::string::npos)
        return settingsDir() / file;
    return toNativePath(file);
}

std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file) {
    std::optional<std::string> v = readValue(section, key, file);
    if (!v) {
        // The default loses its trailing blanks, as the original's reader documents.
        std::string d = defaultValue;
        while (!d.empty() && d.back() == ' ')
            d.pop_back();
        return cutToBuffer(d, bufferSize);
    }
    return cutToBuffer(*v, bufferSize);
}

int getPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file) {
    std::optional<std::string> v = readValue(section, key, file);
    if (!v)
        return defaultValue;
    std::string_view s = trim(*v);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return defaultValue; // nothing numeric: as good as missing
    // Digits accumulate modulo 2^32, as a 32-bit reader wraps.
    std::uint32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        n = n * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

bool writePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file) {
    std::string reason;
    return writePrivateProfileString(section, key, value, file, reason);
}

bool writePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string& reason) {
    if (!validSection(section) || !validKey(key) || hasLineBreakOrNul(value)) {
        reason = std::generic_category().message(EINVAL);
        return false;
    }
    return rewrite(file, reason, [&](IniFile& f) {
        if (auto at = f.findKey(section, key)) {
            Line& l = f.lines[*at];
            if (l.hasValue && l.value == value)
                return true;
            l = classify(l.name + "=" + value, l.eol);
            return true;
        }
        auto sec = f.findSection(section);
        if (!sec)
            sec = f.addSection(section);
        f.insert(f.appendPoint(*sec), key + "=" + value);
        return true;
    });
}

bool deletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(profilePath(file), ec))
        return true;
    std::string reason;
    return rewrite(file, reason, [&](IniFile& f) {
        if (auto at = f.findKey(section, key))
            f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    });
}

bool deletePrivateProfileSection(const std::string& section, const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::exists(profilePath(file), ec))
        return true;
    std::string reason;
    return rewrite(file, reason, [&](IniFile& f) {
        if (auto sec = f.findSection(section))
            f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(sec->first),
                          f.lines.begin() + static_cast<std::ptrdiff_t>(sec->second));
        return true;
    });
}

std::vector<std::string> getPrivateProfileSection(const std::string& section, const std::string& file) {
    std::vector<std::string> out;
    IniFile f;
    if (loadFile(profilePath(file), f) != Load::Ok)
        return out;
    auto sec = f.findSection(section);
    if (!sec)
        return out;
    for (std::size_t i = sec->first + 1; i < sec->second; ++i) {
        const Line& l = f.lines[i];
        if (l.kind != Line::Key)
            continue;
        std::string text = l.hasValue ? l.name + "=" + l.value : l.name;
        if (std::size_t nul = text.find('\0'); nul != text.npos)
            text.resize(nul);
        out.push_back(std::move(text));
    }
    return out;
}

bool writePrivateProfileSection(const std::string& section, const std::vector<std::string>& lines,
                                const std::string& file) {
    if (!validSection(section))
        return false;
    for (const std::string& l : lines)
        if (hasLineBreakOrNul(l) || trim(l).empty() || trim(l).front() == '[')
            return false;
    std::string reason;
    return rewrite(file, reason, [&](IniFile& f) {
        auto sec = f.findSection(section);
        if (!sec)
            sec = f.addSection(section);
        // The section's body is replaced; blank lines that part it from the next one stay.
        std::size_t end = f.appendPoint(*sec);
        f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(sec->first + 1),
                      f.lines.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t at = sec->first + 1;
        for (const std::string& l : lines)
            f.insert(at++, l);
        return true;
    });
}

} // namespace kq::platform
