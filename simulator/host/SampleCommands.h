// The virtual panel's sample commands: random colours, lines, boxes, filled boxes, text and a
// script that creates one widget of each kind, as command text for the panel engine.
#pragma once

#include <random>
#include <string>

namespace kq {

// The panel's random source: every decision draws a fresh number.
class SampleRandom {
public:
    explicit SampleRandom(unsigned seed = std::random_device{}()) : engine_(seed) {}
    // A number from 0 to n - 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    // True with a chance of k in n.
    bool Chance(int k, int n) { return Below(n) < k; }

private:
    std::mt19937 engine_;
};

inline constexpr int kSamplePanelWidth = 800;
inline constexpr int kSamplePanelHeight = 480;

// "&H" and six upper-case hexadecimal digits of three random bytes.
std::string RandomColorText(SampleRandom& random);

std::string ClearSample();
std::string LineSample(SampleRandom& random);
std::string BoxSample(SampleRandom& random);
std::string BoxFillSample(SampleRandom& random);
std::string RoundBoxFillSample(SampleRandom& random);
std::string PrintSample(SampleRandom& random);
// Seven lines, each ending with ";" and CR LF.
std::string CreateCtrlsSample(SampleRandom& random);

} // namespace kq
