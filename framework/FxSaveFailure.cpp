// The message of a failed save.
#include "framework/FxSaveFailure.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

namespace kq {

std::string FxSaveFailureText(const std::string& diskPath, const std::string& reason, bool korean) {
    const int codePage = korean ? 949 : platform::ansiCodePage();
    // The words are written here in UTF-8, as this file is.
    const char* const words = korean ? "파일 세이브도중 에러가 발생했습니다. " : "File Save Error :";
    return platform::fromUtf8(codePage, words) + platform::fromDiskName(codePage, diskPath) + "\r\n" +
           platform::fromUtf8(codePage, reason);
}

} // namespace kq
