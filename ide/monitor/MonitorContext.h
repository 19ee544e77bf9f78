// Everything the monitoring windows work on, owned by the main window and lent to them.
#pragma once

#include "ide/ladder/LadderGrid.h"
#include "ide/link/Rs232.h"
#include "ide/monitor/MonitorHost.h"
#include "ide/monitor/MonitorImage.h"
#include "ide/monitor/MonitorRamMap.h"

#include <array>
#include <cstdint>
#include <string>

namespace kq::monitor {

// The monitoring windows' own records; they live for the process.
struct MonitorRecords {
    MonitorRamMap map;
    MonitorImage image;
    // DataModifyRequest: the register the data-modify dialog is opened for ("D10"), or empty.
    std::string DataModifyRequest;
    // The first row the watch window shows of each of its six areas.
    std::array<std::int16_t, 6> watchTopRows{};
};

struct MonitorContext {
    link::LinkContext& link; // the port, LinkState, the product texts and the target
    link::Rs232& rs;
    MonitorRecords& records;
    MonitorHost& host;
    const ladder::LadderGrid& grid;
    const ladder::LadderViewState& view;
    const int& monSpeed; // [Setup] MonSpeed

    link::LinkState& state() { return link.link; }
    const link::ProductTexts& profile() const { return link.profile; }
    MonitorRamMap& map() { return records.map; }
    MonitorImage& image() { return records.image; }
};

} // namespace kq::monitor
