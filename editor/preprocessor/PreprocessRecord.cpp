// The numbered message table of the preprocessor. Korean texts are bytes of code page 949.
#include "editor/preprocessor/PreprocessRecord.h"

namespace kq::edt {

namespace {

struct ErrorText {
    int number;
    const char* korean;
    const char* english;
};

// clang-format off
const ErrorText kErrors[] = {
    // '#include'문이 올바르지 않습니다.
    {1, "'#include'\xB9\xAE\xC0\xCC \xBF\xC3\xB9\xD9\xB8\xA3\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.",
        "The '#include' statement is incorrect."},
    // Preprocess 결과를 파일에 저장할 수 없습니다.
    {2, "Preprocess \xB0\xE1\xB0\xFA\xB8\xA6 \xC6\xC4\xC0\xCF\xBF\xA1 \xC0\xFA\xC0\xE5\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Cannot save the preprocessed result to file."},
    // 다음 서브 파일을 디스크로부터 읽을 수 없습니다.
    {3, "\xB4\xD9\xC0\xBD \xBC\xAD\xBA\xEA \xC6\xC4\xC0\xCF\xC0\xBB \xB5\xF0\xBD\xBA\xC5\xA9\xB7\xCE\xBA\xCE\xC5\xCD \xC0\xD0\xC0\xBB \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.\r\n<<SFHNLGFLPath>>",
        "Cannot read the following sub-file from disk.\r\n<<SFHNLGFLPath>>"},
    // #include 무한 루프 오류가 발생했습니다.
    {4, "#include \xB9\xAB\xC7\xD1 \xB7\xE7\xC7\xC1 \xBF\xC0\xB7\xF9\xB0\xA1 \xB9\xDF\xBB\xFD\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Error of #include unlimited loop."},
    // #define 문이 잘못되었습니다.
    {5, "#define \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Incorrect #define statement."},
    // #ifdef 문이 잘못되었습니다.
    {6, "#ifdef \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Incorrect #ifdef statement."},
    // 불필요한 #endif 문이 발견되었습니다.
    {7, "\xBA\xD2\xC7\xCA\xBF\xE4\xC7\xD1 #endif \xB9\xAE\xC0\xCC \xB9\xDF\xB0\xDF\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Needless #endif statement was found."},
    // #endif 문이 필요합니다.
    {8, "#endif \xB9\xAE\xC0\xCC \xC7\xCA\xBF\xE4\xC7\xD5\xB4\xCF\xB4\xD9.",
        "The #endif statement is needed."},
    // 불필요한 #else 문이 발견되었습니다.
    {9, "\xBA\xD2\xC7\xCA\xBF\xE4\xC7\xD1 #else \xB9\xAE\xC0\xCC \xB9\xDF\xB0\xDF\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
        "Needless #else statement was found."},
    // #ifndef 문이 잘못되었습니다.
    {10, "#ifndef \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Incorrect #ifndef statement."},
    // #elseifdef 문이 잘못되었습니다.
    {11, "#elseifdef \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Incorrect #elseifdef statement."},
    // #elseifndef 문이 잘못되었습니다.
    {12, "#elseifndef \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Incorrect #elseifndef statement."},
    // 불필요한 #elseifdef 문이 발견되었습니다.
    {13, "\xBA\xD2\xC7\xCA\xBF\xE4\xC7\xD1 #elseifdef \xB9\xAE\xC0\xCC \xB9\xDF\xB0\xDF\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Needless #elseifdef statement was found."},
    // 불필요한 #elseifndef 문이 발견되었습니다.
    {14, "\xBA\xD2\xC7\xCA\xBF\xE4\xC7\xD1 #elseifndef \xB9\xAE\xC0\xCC \xB9\xDF\xB0\xDF\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Needless #elseifndef statement was found."},
    // #define 문이 중복 정의되었습니다.
    {15, "#define \xB9\xAE\xC0\xCC \xC1\xDF\xBA\xB9 \xC1\xA4\xC0\xC7\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "#define statement redefinition."},
    // #if 문이 잘못되었습니다.
    {16, "#if \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Incorrect #if statement."},
    // const 문이 중복 정의되었습니다.
    {18, "const \xB9\xAE\xC0\xCC \xC1\xDF\xBA\xB9 \xC1\xA4\xC0\xC7\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "const statement redefinition."},
    // #elseif 문이 잘못되었습니다.
    {20, "#elseif \xB9\xAE\xC0\xCC \xC0\xDF\xB8\xF8\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Incorrect #elseif statement."},
    // System Library를 인식할 수 없습니다.
    {21, "System Library\xB8\xA6 \xC0\xCE\xBD\xC4\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Cannot recognize System Library."},
    // 포함된 파일이 너무 많습니다.
    {22, "\xC6\xF7\xC7\xD4\xB5\xC8 \xC6\xC4\xC0\xCF\xC0\xCC \xB3\xCA\xB9\xAB \xB8\xB9\xBD\xC0\xB4\xCF\xB4\xD9.",
         "Too many included files."},
};
// clang-format on

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

std::string preprocessError(int number) {
    for (const auto& e : kErrors)
        if (e.number == number)
            return std::to_string(number) + "|" + e.korean + "|" + e.english;
    return std::string();
}

std::string locatedError(std::string_view error, std::string_view fileKey, long lineNumber) {
    std::string out(error);
    out += '|';
    out += fileKey;
    out += '|';
    out += std::to_string(lineNumber);
    return out;
}

std::string subFileError(std::string_view path) {
    std::string out = preprocessError(kErrCannotReadSubFile);
    replaceAll(out, kSubFilePathPlaceholder, path);
    return out;
}

} // namespace kq::edt
