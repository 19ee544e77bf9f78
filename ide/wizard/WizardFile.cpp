// Writing and reading the wizard file. Earlier writers counted the alias text in characters while
// storing its code-page bytes; such a file still reads, by walking that many characters.
#include "ide/wizard/WizardFile.h"

#include "controls/pinview/PinStateStore.h"
#include "controls/pinview/Text64.h"
#include "ide/wizard/WizardDevices.h"
#include "platform/CodePage.h"

#include <optional>

namespace kq {

namespace {

constexpr std::size_t kAliasLengthOffset = 38;
constexpr std::size_t kMaxText = 0xFFFF;

void put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

unsigned byteAt(const std::string& b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

unsigned get16(const std::string& b, std::size_t i) {
    return byteAt(b, i) | byteAt(b, i + 1) << 8;
}

// A pin state the pin list would refuse is no state; it cannot come from a wizard file.
bool plausibleState(const std::string& text) {
    if (text.find_first_not_of(std::string(kText64Alphabet) + "$\r\n") != std::string::npos)
        return false;
    PinStateStore store;
    return store.FromText(text) == 1;
}

struct Texts {
    std::string alias, state;
    bool stateRefused = false; // the pin list would not take it: the file's other settings still count
};

// The texts when the alias takes aliasBytes bytes; nothing when the rest does not fit.
std::optional<Texts> textsWith(const std::string& b, std::size_t aliasBytes) {
    const std::size_t aliasAt = kAliasLengthOffset + 2;
    if (aliasAt + aliasBytes + 2 > b.size())
        return std::nullopt;
    const std::size_t stateAt = aliasAt + aliasBytes + 2;
    const std::size_t s = get16(b, aliasAt + aliasBytes);
    if (stateAt + s > b.size())
        return std::nullopt;
    Texts t{b.substr(aliasAt, aliasBytes), b.substr(stateAt, s)};
    t.stateRefused = !plausibleState(t.state);
    return t;
}

// The byte length of `chars` characters of the code page from the alias's start.
std::size_t bytesOfChars(const std::string& b, std::size_t chars) {
    const std::string_view rest = std::string_view(b).substr(kAliasLengthOffset + 2);
    return platform::byteOffsetOfChar(rest, chars);
}

} // namespace

bool WizardFileBytes(const WizardImage& im, std::string& out) {
    out = kWizardFileTag;
    for (int v : {im.deviceIndex, im.modbus1, im.protocolIndex, im.baudIndex, im.highCount1, im.highCount0,
                  im.pwm012, im.pwm345, im.reserved})
        put16(out, v);
    for (int i = 0; i < 8; ++i)
        put16(out, im.ad[i]);
    const bool fits = im.aliasText.size() <= kMaxText && im.pinState.size() <= kMaxText;
    put16(out, static_cast<int>(im.aliasText.size()));
    out += im.aliasText;
    put16(out, static_cast<int>(im.pinState.size()));
    out += im.pinState;
    return fits;
}

bool ReadWizardFile(const std::string& b, WizardImage& image) {
    if (b.size() < kAliasLengthOffset + 2 || b.compare(0, 4, kWizardFileTag) != 0)
        return false;
    WizardImage im = image;
    // Each value is its low byte; the two options read as TRUE when it is set.
    auto low = [&](std::size_t field) { return static_cast<std::int16_t>(byteAt(b, 4 + 2 * field)); };
    im.deviceIndex = low(0);
    im.modbus1 = low(1);
    im.protocolIndex = low(2);
    im.baudIndex = low(3);
    im.highCount1 = low(4);
    im.highCount0 = low(5) ? -1 : 0;
    im.pwm012 = low(6) ? -1 : 0;
    im.pwm345 = low(7);
    im.reserved = low(8);
    for (std::size_t i = 0; i < 8; ++i)
        im.ad[i] = low(9 + i);
    if (im.deviceIndex >= kWizardDeviceCount ||
        im.protocolIndex >= static_cast<int>(kWizardProtocols.size()) ||
        im.baudIndex >= static_cast<int>(kWizardBauds.size()))
        return false;

    const std::size_t l = get16(b, kAliasLengthOffset);
    std::optional<Texts> texts = textsWith(b, l);
    if (!texts || texts->stateRefused) {
        // Read as an older writer counted the alias: that reading wins when it finds a state the pin
        // list takes, or when the first one does not fit the file at all.
        const std::size_t asChars = bytesOfChars(b, l);
        if (asChars != l) {
            std::optional<Texts> counted = textsWith(b, asChars);
            if (counted && (!texts || !counted->stateRefused))
                texts = counted;
        }
    }
    if (!texts)
        return false;
    if (!texts->alias.empty())
        im.aliasText = texts->alias;
    if (!texts->state.empty() && !texts->stateRefused)
        im.pinState = texts->state;
    image = im;
    return true;
}

} // namespace kq
