// The language answer, kept from the first question on.
#include "benchaid/UserLanguage.h"

namespace kq {

int KoreanLanguageAnswer::Get() {
    if (!decided_) {
        decided_ = true;
        answer_ = isKorean_ && isKorean_() ? 1 : 0;
    }
    return answer_;
}

} // namespace kq
