// Turning a preprocessor error record into the message the user reads.
#include "editor/preprocessor/PreprocessMessage.h"

#include "platform/UserLanguage.h"

#include <cstdlib>
#include <vector>

namespace kq::edt {

// Splits an error record at its bars and builds the user's message from the fields: Korean text,
// English text, file key and line number follow the error number. UserLanguageIsKorean settles the
// language separately, from the environment, and keeps its answer for the process.
std::string PreprocessMessage(std::string_view record, bool korean) {
    if (record.empty())
        return std::string();
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = record.find('|', start);
        fields.push_back(
            record.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    if (fields.size() < 3)
        return std::string(record);

    std::string message(korean ? fields[1] : fields[2]);
    // Only a located record has these two extra fields; an unclosed block, for example, is
    // reported with three and gets no place.
    if (fields.size() >= 5) {
        if (fields[3] != "*") {
            // 파일명 : (code page 949)
            message += korean ? "\r\n\r\n\xC6\xC4\xC0\xCF\xB8\xED : " : "\r\n\r\nFile Name : ";
            message += fields[3];
        }
        // 행번호 : (code page 949)
        message += korean ? "\r\n\r\n\xC7\xE0\xB9\xF8\xC8\xA3 : " : "\r\n\r\nLine Number : ";
        message += fields[4];
    }
    return message;
}

namespace {

bool forcedEnglish() {
    const char* value = std::getenv("KQ_DEV_FORCE_ENGLISH");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

} // namespace

bool UserLanguageIsKorean() {
    // When English is forced, the locale test is not run at all.
    static const bool korean = !forcedEnglish() && platform::EnvironmentIsKorean();
    return korean;
}

} // namespace kq::edt
