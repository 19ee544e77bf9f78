// The chart's saved options ("cht_goptions.dat"): defaults, and the file that holds the options
// and, as byte variables "dbikey0".."dbikey7", each lane's own variables.
#pragma once

#include "framework/CFxAssignGroup.h"
#include "framework/FxPorts.h"

#include <string>
#include <vector>

namespace kq {

// <application-data folder>/Trevalis/cht_goptions.dat
std::string ChartOptionsPath();

// "ztime" 40, "tsewidth" 5, "dvthrong" 0, "portnum" "COM" + the first port that exists (1 when none).
void ChartSetOptionDefaults(CFxAssignGroup& options, FxPortProbe& probe);
// "pldomain" "P", "bikey" 0, "tsbusy" 1 for lane 0 and 0 for the others.
void ChartSetLaneDefaults(CFxAssignGroup& lane, int index);

// Writes the options with every lane's variables; nothing is written when a lane cannot be
// serialised. False when nothing was written.
bool ChartSaveOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path);
// The same; on failure `reason` says why, for the message the window shows.
bool ChartSaveOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path, std::string& reason);
// Reads the file into the options, then each lane's entry into its lane, up to the first lane
// without one. False (and everything as it was) when the file cannot be read.
bool ChartLoadOptions(CFxAssignGroup& options, const std::vector<CFxAssignGroup*>& lanes,
                      const std::string& path);

} // namespace kq
