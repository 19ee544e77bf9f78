// Generation of the wizard's program: device, channel, pins, aliases, ladder, pulse outputs,
// counters and A/D channels, then the main loop.
#include "ide/wizard/MakeBasicCode.h"

#include "ide/wizard/WizardDevices.h"
#include "ide/wizard/WizardMessages.h"

#include <algorithm>

namespace kq {

namespace {

// Collects the program text. Both fail() and done() move the result out, so the object is spent
// after either; fail() keeps the lines gathered so far.
class Program {
public:
    void line(const std::string& text) { out.text += text + "\r\n"; }
    GeneratedProgram fail(WizardError error) {
        out.failed = true;
        out.error = std::move(error);
        return std::move(out);
    }
    GeneratedProgram done() { return std::move(out); }

private:
    GeneratedProgram out;
};

std::string n(int v) {
    return std::to_string(v);
}

} // namespace

// Settings a device cannot serve are refused only while the main loop is written, so a failed
// result already holds the set-up lines.
GeneratedProgram MakeBasicCode(const WizardImage& s, const std::string& pinOutput) {
    Program p;
    // An index outside the table falls back to row 0, the QM510.
    const int index = s.deviceIndex >= 0 && s.deviceIndex < kWizardDeviceCount ? s.deviceIndex : 0;
    const WizardDevice& dev = kWizardDevices[index];
    const std::string name = dev.name;
    const bool qm510 = name == "QM510";

    if (name.rfind("QRB", 0) == 0)
        p.line(" #include \"" + name + "\"");
    else
        p.line(" Const Device = " + name);
    p.line(" Ramclear");
    p.line(" Set Debug Off");
    if (s.modbus1) {
        // An index of -1 becomes 0 and a too large one the last entry. Baud index 9 with protocol
        // index 0 gives "Opencom 1,38400,3,80,30".
        const int baud = std::clamp<int>(s.baudIndex, 0, static_cast<int>(kWizardBauds.size()) - 1);
        const int protocol =
            std::clamp<int>(s.protocolIndex, 0, static_cast<int>(kWizardProtocols.size()) - 1);
        // Queues of 80 bytes to receive and 30 to send: 30 is the smallest queue the compiler takes.
        p.line(" Opencom 1," + std::string(kWizardBauds[baud]) + "," + n(kWizardProtocols[protocol].code) +
               ",80,30");
        p.line(" Set Modbus 0,1,100");
    }
    p.line(pinOutput);
    // An alias text that is empty or all blanks writes no Aliason block.
    if (s.aliasText.find_first_not_of(' ') != std::string::npos) {
        p.line(" Aliason");
        p.line(s.aliasText);
        p.line(" Aliasoff");
    }
    if (name == "QM590")
        p.line(" Set Outonly On");
    p.line(" Set Ladder On");

    int low = 0;
    if (s.pwm012) {
        low = 5;
        for (int i = 0; i < 3; ++i)
            p.line("  Low " + n(low + i));
    }
    if (s.pwm345) {
        // Pin 0 would be valid, so only a negative value means no pin of its own. QM580 has 19 and
        // gets Low 19, 20 and 21.
        if (dev.pwm345Low >= 0)
            low = dev.pwm345Low;
        for (int i = 0; i < 3; ++i)
            p.line("  Low " + n(low + i));
    }
    if (s.highCount1)
        p.line(" Countreset 1");
    if (s.highCount0) {
        p.line(" Set Count0 On");
        p.line(" Countreset 0");
    }

    p.line(" Do");
    for (int i = 0; i < 8; ++i)
        if (s.ad[i]) {
            // The pin is shifted by the device, the register is not: channel 2 of a QM580 gives
            // "Input 26" and "_D(12) = Adin(2)".
            p.line("  Input " + n(i + dev.adOffset));
            p.line("  _D(" + n(10 + i) + ") = Adin(" + n(i) + ")");
        }
    if (s.highCount1) {
        // The null test must stay ahead of the std::string built from the same pointer, which may
        // not be null.
        if (qm510 || !dev.highCount1Input)
            return p.fail(wizardmsg::highCounter());
        p.line("  Input " + std::string(dev.highCount1Input));
        p.line("  _D(39) = COUNT(1)");
    }
    if (s.highCount0) {
        if (qm510 || !dev.highCount0Input)
            return p.fail(wizardmsg::highCounter());
        p.line("  Input " + std::string(dev.highCount0Input));
        p.line("  _D(38) = COUNT(0)");
    }
    if (s.pwm012) {
        if (qm510)
            return p.fail(wizardmsg::pwm012());
        // Registers run on across both groups: _D(26) to _D(28) here, _D(29) to _D(31) for PWM 3
        // to 5.
        for (int i = 0; i < 3; ++i)
            p.line("  Pwm " + n(i) + ",_D(" + n(26 + i) + "),65535");
    }
    if (s.pwm345) {
        // Tested by name, because the table gives QM520 a first PWM pin like the others.
        if (name == "QM520")
            return p.fail(wizardmsg::pwm345());
        for (int i = 0; i < 3; ++i)
            p.line("  Pwm " + n(3 + i) + ",_D(" + n(29 + i) + "),65535");
    }
    p.line(" Loop");
    return p.done();
}

} // namespace kq
