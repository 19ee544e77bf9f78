// The message of a failed save.
#include "framework/FxSaveFailure.h"

namespace kq {

std::string FxSaveFailureText(const std::string& path, const std::string& reason, bool korean) {
    return (korean ? "파일 세이브도중 에러가 발생했습니다. " : "File Save Error :") + path + "\r\n" + reason;
}

} // namespace kq
