// The chart's options file: an AssignGroupFile image of the options, with the lanes inside.
#include "chart/ChartOptionsFile.h"

#include "chart/ChartPollRequest.h"
#include "platform/Folders.h"

namespace kq {

namespace {

// Saves and restores the chart's settings as one variable group, in which the three variables
// listed here travel as a nested byte image per lane. A save serialises the lanes first, stores
// the images in the options under numbered keys, then writes the file. A load goes the other way,
// options before lanes, because the device group among the options decides whether a lane's relay
// can stay. A lane whose relay cannot be addressed falls back to the same defaults that are set
// here.
const NameSet kLaneVariables = {"pldomain", "bikey", "tsbusy"};

std::string laneKey(std::size_t n) {
    return "dbikey" + std::to_string(n);
}

// A relay number the device group has a byte for. An area the group lacks is kept: the sampler
// leaves such a lane alone, and another group may have it.
bool laneFitsGroup(const CFxAssignGroup& lane, int group) {
    const std::string area = lane.GetString("pldomain");
    const int number = lane.GetInt("bikey", 0);
    if (number < 0)
        return false;
    // In group 0, "M" 100 lies at 64 + 100 / 8 = 76 and fits; a number whose byte would lie past
    // 0xFFFF does not.
    return FxRelayAreaBase(area, group) < 0 || FxRelayAddress(area, number, group) >= 0;
}

} // namespace

std::string ChartOptionsPath() {
    return (platform::appDataDir() / "Trevalis" / "cht_goptions.dat").string();
}

void ChartSetOptionDefaults(CFxAssignGroup& options, FxPortProbe& probe) {
    options.SetInt("ztime", 40);
    options.SetInt("tsewidth", 5);
    options.SetInt("dvthrong", 0);
    options.SetString("portnum", "COM" + std::to_string(FxFindAvailablePort(1, 1, probe)));
}

void ChartSetLaneDefaults(CFxAssignGroup& lane, int index) {
    lane.SetString("pldomain", "P");
    lane.SetInt("bikey", 0);
    lane.SetInt("tsbusy", index == 0 ? 1 : 0);
}

bool ChartSaveOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path) {
    std::string reason;
    return ChartSaveOptions(options, lanes, path, reason);
}

bool ChartSaveOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path, std::string& reason) {
    // Serialising into a separate list first means that a null or failing lane returns before the
    // options have been changed.
    std::vector<CRevolver> images(lanes.size());
    for (std::size_t n = 0; n < lanes.size(); ++n) {
        if (!lanes[n] || !lanes[n]->ToRevolver(images[n], nullptr, &kLaneVariables)) {
            reason = "Lane " + std::to_string(n) + " cannot be written.";
            return false;
        }
    }
    // Entries of an earlier save or load go first, or a shorter lane list would leave stale lanes
    // behind.
    options.RemoveMatching("dbikey");
    for (std::size_t n = 0; n < lanes.size(); ++n)
        options.SetRevolver(laneKey(n), images[n]);
    return options.SaveToFile(path, reason);
}

bool ChartLoadOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path) {
    if (!options.LoadFromFile(path, true))
        return false;
    for (std::size_t n = 0; n < lanes.size(); ++n) {
        CRevolver image;
        // Lanes from the first missing entry onwards keep what they held.
        if (!options.GetRevolverAt(laneKey(n), image))
            break;
        lanes[n]->FromRevolver(image, nullptr, true);
        if (!laneFitsGroup(*lanes[n], options.GetInt("dvthrong", 0)))
            ChartSetLaneDefaults(*lanes[n], static_cast<int>(n));
    }
    return true;
}

} // namespace kq
