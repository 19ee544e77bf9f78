// The library's exports over its process-wide prompt state, clock, language answer and port list.
#include "benchaid/BenchAid.h"

#include "benchaid/CDrlistManager.h"
#include "benchaid/LocalClock.h"
#include "benchaid/PortList.h"
#include "benchaid/UserLanguage.h"

#include <QCoreApplication>

#include <exception>

namespace kq {

namespace {

// Serves the C exports from one manager, created on first use, that holds the lists, the open
// prompt and the last accepted text. The clock exports take a new reading on each call, while the
// language answer lives in one lasting object. Calls that may throw while building texts go
// through guarded, which swaps a std::exception for a fallback value. Texts go back to the host
// through CopyTextToBuffer, bounded by the caller's size or by kBnhTextBufferSize.
CDrlistManager& manager() {
    static CDrlistManager instance;
    return instance;
}

void destroyPromptWindows() {
    manager().DestroyWindows();
}

// The prompt's windows must go while the application still exists; the library may outlive it.
void destroyWindowsWithApplication() {
    // The flag keeps the routine from being added twice. Without an application it stays false, so
    // a later prompt tries again.
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(destroyPromptWindows);
        registered = true;
    }
}

KoreanLanguageAnswer& languageAnswer() {
    static KoreanLanguageAnswer instance;
    return instance;
}

LocalClockParts now() {
    platform::SystemClock clock;
    return ReadLocalClock(clock);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text here.
std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

// No exception leaves the library; a failed call leaves things as they were.
template <typename F, typename R> R guarded(F&& f, R failed) {
    try {
        return f();
    } catch (const std::exception&) {
        return failed;
    }
}

} // namespace

void bnhDrlistGetResult(char* buffer, std::size_t size) {
    CopyTextToBuffer(manager().Result(), buffer, size);
}

void bnhGetAvailablePorts(char* buffer, std::size_t size) {
    const std::string text = guarded(
        [] {
            FxPlatformPortProbe probe;
            return GetAvailablePortText(probe);
        },
        std::string());
    // The copy runs after a failed probe too, so the caller then gets an empty text.
    CopyTextToBuffer(text, buffer, size);
}

} // namespace kq

using namespace kq;

int bnhDrlistSetEditboxWidth(int width) {
    return manager().registry().SetEditboxWidth(width);
}

int bnhDrlistSetList(int listId, int columns, const char* items) {
    return guarded([&] { return manager().registry().SetList(listId, columns, textOf(items)); }, 1);
}

int bnhDrlistPrompt(int listId, QWidget* host, int x, int y, const char* text) {
    return guarded(
        [&] {
            destroyWindowsWithApplication();
            return manager().Prompt(listId, host, x, y, textOf(text));
        },
        0);
}

void bnhDrlistGetResult(char* buffer) {
    kq::bnhDrlistGetResult(buffer, kBnhTextBufferSize);
}

void bnhDrlistSetTooltip(const char* key, const char* text) {
    guarded(
        [&] {
            manager().registry().SetTooltip(textOf(key), textOf(text));
            // The value is a dummy: guarded needs something to return.
            return 0;
        },
        0);
}

int bnhGetCurYear() {
    return now().year;
}

int bnhGetCurMonth() {
    return now().month;
}

int bnhGetCurDate() {
    return now().date;
}

int bnhGetCurHour() {
    return now().hour;
}

int bnhGetCurMin() {
    return now().minute;
}

int bnhGetCurSec() {
    return now().second;
}

int bnhGetCurWday() {
    return now().weekday;
}

int bnhIsKorOs() {
    return languageAnswer().Get();
}

void bnhGetAvailablePorts(char* buffer) {
    kq::bnhGetAvailablePorts(buffer, kBnhTextBufferSize);
}
