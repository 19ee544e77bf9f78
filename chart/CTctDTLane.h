// CTctDTLane: one channel of the chart: its relay ("pldomain", "bikey"), whether it is polled
// ("tsbusy"), and the samples taken so far. CTctDTLaneSet: the eight lanes of the signal zone.
#pragma once

#include "chart/ChartExport.h"
#include "chart/ChartLaneSamples.h"
#include "chart/ChartSampler.h"
#include "framework/qt/CFxAssignForm.h"

#include <memory>
#include <string>
#include <vector>

namespace kq {

class ChartFrame;

class ZORVCHART_API CTctDTLane : public CFxAssignForm {
public:
    CTctDTLane(int index, FxMessageBoxHost* messages = nullptr);
    ~CTctDTLane() override;

    int GetIndex() const { return m_index; }
    void RemoveAllBIValues() { m_samples.Clear(); }
    int GetBIVGType(int i) const { return m_samples.GetBIVGType(i); }
    const ChartLaneSamples& Samples() const { return m_samples; }
    void AppendSample(std::uint8_t sample) { m_samples.Append(sample); }
    // "P0", "T12": the name button's caption.
    std::string Caption() const;
    ChartChannel Channel() const;
    // The modal Channel Setting dialog on this lane; 1 when closed with OK.
    int UAcceptTSChannel();
    void SetOwner(ChartFrame* owner) { m_owner = owner; }

private:
    int m_index;
    ChartLaneSamples m_samples;
    ChartFrame* m_owner = nullptr;
};

class CTctDTLaneSet {
public:
    CTctDTLaneSet() = default;
    CTctDTLaneSet(const CTctDTLaneSet&) = delete;
    CTctDTLaneSet& operator=(const CTctDTLaneSet&) = delete;

    void Add(std::unique_ptr<CTctDTLane> lane) { m_lanes.push_back(std::move(lane)); }
    int GetCount() const { return static_cast<int>(m_lanes.size()); }
    CTctDTLane* LaneAt(int i) const;
    // The fewest samples any lane has; -1 without lanes.
    int MinSampleCount() const;
    void ClearSamples();
    // A sampling tick from the worker: each lane that got a sample takes it.
    void AppendRow(const ChartSampleRow& row);
    ChartChannels Channels() const;
    std::vector<CFxAssignGroup*> Groups() const;

private:
    std::vector<std::unique_ptr<CTctDTLane>> m_lanes;
};

} // namespace kq
