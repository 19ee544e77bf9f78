// The "Utility for MIRELKA" commands: small programs of the program folder downloaded into a
// touch-panel controller, two of them with the PC's date and time patched in.
#pragma once

#include "ide/compiler/ObjectImage.h"
#include "ide/link/Rs232.h"

#include <chrono>

namespace kq::link {

class UtilityDownloads {
public:
    UtilityDownloads(LinkContext& ctx, Rs232& rs232, ObjectImage& image)
        : c_(ctx), rs_(rs232), image_(image) {}

    void mnuBmpDown_Click();
    void mnuTouchCal_Click();
    void mnuBmpDown2820_Click();
    void mnuTouchCal2820_Click();
    void mnuRTCset28_Click();

    // Writes the local date and time as packed BCD into image bytes 36, 48, ..., 108.
    static void patchClock(std::vector<unsigned char>& bytes, std::chrono::system_clock::time_point now);

private:
    void download(const std::string& fileName, bool patchTime);

    LinkContext& c_;
    Rs232& rs_;
    ObjectImage& image_; // the compiled image, which the command replaces
};

} // namespace kq::link
