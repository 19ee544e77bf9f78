// The system library cache: the library file cut into routines, read once per process.
#include "editor/preprocessor/CEdtSystemLibrary.h"

#include "editor/preprocessor/PreprocText.h"
#include "platform/TextLines.h"

namespace kq::edt {

CEdtSystemLibrary::~CEdtSystemLibrary() = default;

CEdtSystemLibrary& CEdtSystemLibrary::Instance() {
    static CEdtSystemLibrary library;
    return library;
}

void CEdtSystemLibrary::ResetInstance() {
    Instance().RemoveAll();
}

void CEdtSystemLibrary::RemoveAll() {
    routineNames.clear();
    content_.clear();
    nameSet_.clear();
    loaded_ = false;
}

int CEdtSystemLibrary::Load(const std::string& path, int codePage) {
    if (loaded_)
        return 1;
    // No library at all: nothing is known, and a later run that names one still loads it.
    if (path.empty())
        return 1;

    std::string text;
    if (!readTextFile(path, text))
        return 0;

    std::vector<std::string> names;
    std::unordered_map<std::string, std::string> content;
    bool inRoutine = false;
    std::string name;
    std::vector<std::string> records;

    // Lines end as in every file a user may edit: a library saved on Linux gives the same routines.
    const std::vector<platform::TextLine> lines = platform::splitTextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The library's lines are cut at their first apostrophe, string or not.
        std::string line = trimBoth(lines[i].text);
        const std::size_t quote = line.find('\'');
        if (quote != std::string::npos)
            line.resize(quote);

        const std::string record = "F99" + formatPaddedNumber(static_cast<long long>(i + 1), 6) + line;
        if (!inRoutine) {
            std::size_t keyword = 0;
            if (startsWithNoCase(line, "function "))
                keyword = 9;
            else if (startsWithNoCase(line, "sub "))
                keyword = 4;
            if (keyword == 0)
                continue;
            const std::size_t paren = line.find('(', keyword);
            if (paren == std::string::npos)
                return 0; // nothing of this attempt is kept; the next run reads the file again
            name = lowerText(codePage, line.substr(keyword, paren - keyword));
            records.assign(1, record);
            inRoutine = true;
            continue;
        }
        records.push_back(record);
        if (equalsNoCase(line, "end function") || equalsNoCase(line, "end sub")) {
            content[name] = joinStrings(records, "\r\n");
            names.push_back(name);
            inRoutine = false;
        }
    }

    routineNames = std::move(names);
    content_ = std::move(content);
    nameSet_.clear();
    nameSet_.insert(routineNames.begin(), routineNames.end());
    loaded_ = true;
    return 1;
}

std::string CEdtSystemLibrary::GetUsedContent(const std::unordered_set<std::string>& usedNames) const {
    std::vector<std::string> texts;
    for (const auto& name : routineNames) {
        if (usedNames.count(name) == 0)
            continue;
        const auto it = content_.find(name);
        if (it != content_.end())
            texts.push_back(it->second);
    }
    return joinStrings(texts, "\r\n");
}

} // namespace kq::edt
