// The two register maps every engine test runs on, and the fixture that builds a program for them.
#pragma once

#include "AvrBench.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kq::scancode::test {

struct Chip {
    int deviceCode;
    const char* mcu;
    std::uint16_t h0; // the master-control byte of the register map
};

// QM700 on the extended map (ATmega2560), QM520 on the classic map (ATmega128).
inline const auto kChips = ::testing::Values(Chip{3, "atmega2560", 0x21F2}, Chip{0, "atmega128", 0x10F2});

inline void PrintTo(const Chip& chip, std::ostream* os) {
    *os << chip.mcu << " code " << chip.deviceCode;
}

inline std::string chipName(const ::testing::TestParamInfo<Chip>& info) {
    return info.param.mcu;
}

// A built program and the emulator that runs it.
class Engine {
public:
    Engine(const Chip& chip, const std::string& klout2) : build_(chip.deviceCode, klout2), h0_(chip.h0) {
        if (build_.ok) {
            avr_ = std::make_unique<Avr>(build_, chip.mcu);
        }
    }
    bool ok() const { return build_.ok; }
    const std::string& log() const { return build_.log; }
    const LadderBuild& build() const { return build_; }
    Avr* operator->() { return avr_.get(); }
    std::uint16_t h0() const { return h0_; }

private:
    LadderBuild build_;
    std::uint16_t h0_;
    std::unique_ptr<Avr> avr_;
};

class EngineTest : public ::testing::TestWithParam<Chip> {
protected:
    // Builds the instruction list; the test stops when the tools refuse it.
    Engine& build(const std::vector<std::string>& lines) {
        engine_ = std::make_unique<Engine>(GetParam(), instructionList(lines));
        if (!engine_->ok()) {
            ADD_FAILURE() << engine_->log();
            throw std::runtime_error("the engine did not build");
        }
        return *engine_;
    }
    std::unique_ptr<Engine> engine_;
};

} // namespace kq::scancode::test
