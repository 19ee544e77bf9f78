// The message texts and titles of the module link, in English and Korean.
#pragma once

#include "ide/link/LinkState.h"

#include <cstdint>
#include <string>

namespace kq::link {

// What a message box needs in words. The functions below only build it; icon, buttons and the
// showing are left to the caller.
struct LinkMessage {
    std::string text;
    std::string title;
};

namespace messages {

std::string koreanCommError();
std::string upperHex(std::uint32_t v);

LinkMessage invalidPort(const ProductTexts& p);
// receivedBytes is how much of the reply had arrived; it is for display and does not affect which
// message is chosen.
LinkMessage noReply(const ProductTexts& p, std::size_t receivedBytes);
LinkMessage badReply(const ProductTexts& p, unsigned char b0, unsigned char b1, unsigned char b2);
LinkMessage otherModel(const ProductTexts& p);
LinkMessage linkLost(const ProductTexts& p);
LinkMessage fuseOff(const ProductTexts& p);
LinkMessage newFirmware(const ProductTexts& p);
LinkMessage noConnection(const ProductTexts& p);
LinkMessage notAModule(const ProductTexts& p);
// The order matters, as both sums have the same type: studio is printed first as the IDE's sum,
// device second as the module's flash sum.
LinkMessage checksumDiffers(const ProductTexts& p, std::int32_t studio, std::int32_t device);

// Firmware download.
LinkMessage fwNoReply(const ProductTexts& p);
LinkMessage fwBadReply(const ProductTexts& p);
LinkMessage fwWrongAccessCode(const ProductTexts& p);
LinkMessage fwModelRefused(const ProductTexts& p);
LinkMessage fwNoConnection(const ProductTexts& p);
LinkMessage fwNotAModule(const ProductTexts& p);
LinkMessage fwWriteFailed(const ProductTexts& p);
LinkMessage fwLinkLost(const ProductTexts& p);

// Device commands.
LinkMessage portRefusal(const ProductTexts& p, bool runWithFirmware);
// This and confirmMakeRom are worded as questions, so they call for a box with Yes and No.
LinkMessage confirmFirmware(const ProductTexts& p);
LinkMessage confirmMakeRom(const ProductTexts& p);
LinkMessage makeRomDone();
LinkMessage notSupported(const ProductTexts& p);
LinkMessage cannotOpenPort(const ProductTexts& p);
LinkMessage commError(const ProductTexts& p);

} // namespace messages
} // namespace kq::link
