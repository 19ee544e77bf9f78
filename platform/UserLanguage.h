// Whether the user reads messages in Korean: the one test every library of the system asks.
#pragma once

#include <string_view>

namespace kq::platform {

// The language part of a locale name: "ko" of "ko_KR.UTF-8", "kok" of "kok_IN", "C" of "C".
std::string_view LocaleLanguage(std::string_view locale);

// The locale the user reads messages in: LC_ALL, else LC_MESSAGES, else LANG (the first that is
// set and not empty). True when its language part is "ko" ("ko_KR.UTF-8", "ko"), so another
// language whose code merely begins with those letters ("kok_IN") is not Korean.
bool LocaleIsKorean(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the process environment, as it is now.
bool EnvironmentIsKorean();

} // namespace kq::platform
