// Lanes: their variables and defaults, their samples, and the set of eight.
#include "chart/CTctDTLane.h"

#include "chart/ChartFrame.h"
#include "chart/ChartOptionsFile.h"

#include <algorithm>

namespace kq {

// The defaults are in place from the start; CTctMainWnd::InitMainWnd loads the options file over
// them.
CTctDTLane::CTctDTLane(int index, FxMessageBoxHost* messages) : CFxAssignForm(messages), m_index(index) {
    ChartSetLaneDefaults(*this, index);
}

CTctDTLane::~CTctDTLane() = default;

std::string CTctDTLane::Caption() const {
    return GetString("pldomain") + std::to_string(GetInt("bikey", 0));
}

ChartChannel CTctDTLane::Channel() const {
    return {GetString("pldomain"), GetInt("bikey", 0), GetInt("tsbusy", 0) != 0};
}

// Returns 0 as for a cancelled dialog until SetOwner has been called, since the owner opens the
// dialog.
int CTctDTLane::UAcceptTSChannel() {
    if (!m_owner)
        return 0;
    return m_owner->AcceptChannel(*this);
}

// The set keeps ownership, and an index out of range gives null.
CTctDTLane* CTctDTLaneSet::LaneAt(int i) const {
    return i >= 0 && i < GetCount() ? m_lanes[static_cast<std::size_t>(i)].get() : nullptr;
}

// Counts of 120, 118 and 120 give 118, the number of samples that every lane has.
int CTctDTLaneSet::MinSampleCount() const {
    if (m_lanes.empty())
        return -1;
    int least = m_lanes.front()->Samples().Count();
    for (const auto& lane : m_lanes)
        least = std::min(least, lane->Samples().Count());
    return least;
}

void CTctDTLaneSet::ClearSamples() {
    for (auto& lane : m_lanes)
        lane->RemoveAllBIValues();
}

// A negative entry means no sample for that lane, so the lanes' counts can drift apart.
void CTctDTLaneSet::AppendRow(const ChartSampleRow& row) {
    for (std::size_t i = 0; i < m_lanes.size() && i < row.samples.size(); ++i)
        if (row.samples[i] >= 0)
            m_lanes[i]->AppendSample(static_cast<std::uint8_t>(row.samples[i]));
}

// Channel i comes from lane i, the same order in which AppendRow hands out samples.
ChartChannels CTctDTLaneSet::Channels() const {
    ChartChannels channels;
    for (std::size_t i = 0; i < m_lanes.size() && i < channels.size(); ++i)
        channels[i] = m_lanes[i]->Channel();
    return channels;
}

// The pointers are borrowed and last as long as the set's lanes.
std::vector<CFxAssignGroup*> CTctDTLaneSet::Groups() const {
    std::vector<CFxAssignGroup*> groups;
    for (const auto& lane : m_lanes)
        groups.push_back(lane.get());
    return groups;
}

} // namespace kq
