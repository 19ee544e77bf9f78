// The utility-program downloads.
#include "ide/link/UtilityDownloads.h"

#include "ide/link/DeviceCommands.h"
#include "ide/link/FileLoaders.h"

#include <ctime>

namespace kq::link {

// Puts small utility programs into the connected controller. Each menu handler passes a file name
// and a time flag to download, which claims the port, loads the file into the shared image,
// patches the clock if asked and sends the result over Rs232. The image is overwritten, so
// whatever was compiled before is gone from it.
void UtilityDownloads::patchClock(std::vector<unsigned char>& bytes,
                                  std::chrono::system_clock::time_point now) {
    // One reading of the clock, so the seven values cannot straddle a change of minute or day.
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_sec can be 60 in a leap second, so % 60 turns that into 0. Weekdays run from 1 for Sunday
    // to 7, and months from 1 to 12.
    const int values[7] = {tm.tm_sec % 60,           tm.tm_min,  tm.tm_hour,
                           tm.tm_wday + 1,           tm.tm_mday, tm.tm_mon + 1,
                           (tm.tm_year + 1900) % 100};
    // The last value lands at 36 + 12 * 6 = 108, so a shorter image is padded with zeros to 109
    // bytes first.
    if (bytes.size() < 109)
        bytes.resize(109, 0);
    // The tens digit goes into the high half of the byte: minute 47, at i = 1, becomes 0x47 in
    // byte 48.
    for (int i = 0; i < 7; ++i)
        bytes[36 + 12 * i] = static_cast<unsigned char>((values[i] / 10) << 4 | values[i] % 10);
}

void UtilityDownloads::download(const std::string& fileName, bool patchTime) {
    PortClaim claim(c_, PortClaim::Monitor::Stop);
    // The claim is held until download returns, so the port stays reserved through both loading
    // and sending.
    if (!claim)
        return;
    const LoaderTexts texts{c_.profile.title, c_.profile.korean};
    if (auto err = FileManage::LoadUtilityObject(c_.programFolder, fileName, image_.bytes, image_.size,
                                                        c_.target.ModelName, texts)) {
        c_.host.messageBox(err->text, err->title, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    image_.ladderCodeMissing = false;
    if (patchTime)
        patchClock(image_.bytes, c_.clock.wallNow());
    c_.host.setStatusPanel(2, "Now Downloading...");
    rs_.DownloadProgram(image_.bytes, image_.size);
    c_.host.setStatusPanel(2, "Size :  " + std::to_string(image_.size) + " Bytes (DEC)");
}

void UtilityDownloads::mnuBmpDown_Click() {
    download("bmpdown.obj", false);
}
void UtilityDownloads::mnuTouchCal_Click() {
    download("touchadjust.obj", false);
}
void UtilityDownloads::mnuBmpDown2820_Click() {
    download("bmpdown28.obj", false);
}
void UtilityDownloads::mnuTouchCal2820_Click() {
    download("touchadjust28.obj", true);
}
void UtilityDownloads::mnuRTCset28_Click() {
    download("Rtcset2820.obj", true);
}

} // namespace kq::link
