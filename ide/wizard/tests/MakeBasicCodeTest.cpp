// The wizard's program as whole texts for a table of settings, each compiled by the BASIC
// compiler through the preprocessor; and the options that a model cannot have.
#include "ide/wizard/MakeBasicCode.h"
#include "ide/compiler/tests/PreprocessingHost.h"
#include "ide/compiler/tests/lang/LangFixture.h"
#include "ide/wizard/WizardDevices.h"

namespace kq::testing {
namespace {

using EditorHost = PreprocessingHost;

// Looks a model up by name, so the cases do not depend on its position in the device table. An
// unknown name gives -1.
int deviceIndex(const std::string& name) {
    for (int i = 0; i < kWizardDeviceCount; ++i)
        if (name == kWizardDevices[i].name)
            return i;
    return -1;
}

// Ends every line with CR LF, the last included. An empty string gives a blank line, which the
// expected programs show where the pin list's output is empty.
std::string lines(std::initializer_list<const char*> ls) {
    std::string out;
    for (const char* l : ls)
        out += std::string(l) + "\r\n";
    return out;
}

// One row of the table: settings and pins go in, and program is the exact text expected. The what
// text labels a failure.
struct Case {
    const char* what;
    WizardImage settings;
    std::string pins; // the pin list's Output
    std::string program;
};

// Starts from default settings, so a case states only what differs. The setter is a plain function
// pointer, which a lambda converts to only if it captures nothing.
WizardImage on(const char* device, void (*set)(WizardImage&) = nullptr) {
    WizardImage s;
    s.deviceIndex = static_cast<std::int16_t>(deviceIndex(device));
    if (set)
        set(s);
    return s;
}

std::vector<Case> cases() {
    return {
        {"QM520 with MODBUS and two pins",
         on("QM520",
            [](WizardImage& s) {
                s.modbus1 = 1;
                // Baud entry 9 appears as 38400 in the Opencom line, and the protocol left at
                // entry 0 gives the 3 after it.
                s.baudIndex = 9;
            }),
         " Usepin 0,In\r\n Usepin 5,Out",
         lines({" Const Device = QM520", " Ramclear", " Set Debug Off", " Opencom 1,38400,3,80,30",
                " Set Modbus 0,1,100", " Usepin 0,In", " Usepin 5,Out", " Set Ladder On", " Do", " Loop"})},
        {"Even,7,2 carries 28",
         on("QM580",
            [](WizardImage& s) {
                s.modbus1 = 1;
                // Protocol entry 7 puts 28 in the Opencom line where the first case has 3, and
                // baud entry 12 gives 115200.
                s.protocolIndex = 7;
                s.baudIndex = 12;
            }),
         "",
         lines({" Const Device = QM580", " Ramclear", " Set Debug Off", " Opencom 1,115200,28,80,30",
                " Set Modbus 0,1,100", "", " Set Ladder On", " Do", " Loop"})},
        {"QM700: PWM 3,4,5 keeps the Low pins of PWM 0,1,2",
         on("QM700",
            [](WizardImage& s) {
                // With both groups on, each writes its own Low lines. Both use pins 5, 6 and 7 on
                // this model, so the three lines appear twice, while Pwm 0 to 5 read registers 26
                // to 31.
                s.pwm012 = -1;
                s.pwm345 = 1;
            }),
         "",
         lines({" Const Device = QM700", " Ramclear", " Set Debug Off", "", " Set Ladder On", "  Low 5",
                "  Low 6", "  Low 7", "  Low 5", "  Low 6", "  Low 7", " Do", "  Pwm 0,_D(26),65535",
                "  Pwm 1,_D(27),65535", "  Pwm 2,_D(28),65535", "  Pwm 3,_D(29),65535",
                "  Pwm 4,_D(30),65535", "  Pwm 5,_D(31),65535", " Loop"})},
        {"QM620: High Count1 reads pin 0", on("QM620", [](WizardImage& s) { s.highCount1 = 1; }),
         " Usepin 0,In",
         lines({" Const Device = QM620", " Ramclear", " Set Debug Off", " Usepin 0,In", " Set Ladder On",
                " Countreset 1", " Do", "  Input 0", "  _D(39) = COUNT(1)", " Loop"})},
        {"QM590: outputs only, A/D, counter 0, PWM 3,4,5 from pin 89, aliases",
         on("QM590",
            [](WizardImage& s) {
                s.highCount0 = -1;
                s.pwm345 = 1;
                // Channels 0 and 7 cover both ends of the range: the input pin is 8 plus the
                // channel here (8 and 15), and the register is 10 plus the channel (10 and 17).
                s.ad[0] = 1;
                s.ad[7] = 1;
                // The last alias has no line end of its own, yet the program must still put "
                // Aliasoff" on a new line.
                s.aliasText = "M0 = SubRelay\r\nM1 = Pump";
            }),
         " Usepin 2,Out,Lamp",
         lines({" Const Device = QM590",
                " Ramclear",
                " Set Debug Off",
                " Usepin 2,Out,Lamp",
                " Aliason",
                "M0 = SubRelay",
                "M1 = Pump",
                " Aliasoff",
                " Set Outonly On",
                " Set Ladder On",
                "  Low 89",
                "  Low 90",
                "  Low 91",
                " Set Count0 On",
                " Countreset 0",
                " Do",
                "  Input 8",
                "  _D(10) = Adin(0)",
                "  Input 15",
                "  _D(17) = Adin(7)",
                "  Input 22",
                "  _D(38) = COUNT(0)",
                "  Pwm 3,_D(29),65535",
                "  Pwm 4,_D(30),65535",
                "  Pwm 5,_D(31),65535",
                " Loop"})},
        {"QM510: A/D offset 16 and PWM 3,4,5 from pin 3",
         on("QM510",
            [](WizardImage& s) {
                s.pwm345 = 1;
                // Channel 2 reads pin 18, which is 16 + 2, while its register follows the common
                // rule, 10 + 2 = 12.
                s.ad[2] = 1;
            }),
         "",
         lines({" Const Device = QM510", " Ramclear", " Set Debug Off", "", " Set Ladder On", "  Low 3",
                "  Low 4", "  Low 5", " Do", "  Input 18", "  _D(12) = Adin(2)", "  Pwm 3,_D(29),65535",
                "  Pwm 4,_D(30),65535", "  Pwm 5,_D(31),65535", " Loop"})},
        {"QM680 with both counters",
         on("QM680",
            [](WizardImage& s) {
                // With both counters on, counter 1 comes before counter 0, in the resets ahead of
                // the loop as well as in the reads inside it.
                s.highCount1 = 1;
                s.highCount0 = -1;
                // Channel 1 reads pin 25 here, an offset of 24. The A/D lines come before the
                // counter reads.
                s.ad[1] = 1;
            }),
         "",
         lines({" Const Device = QM680", " Ramclear", " Set Debug Off", "", " Set Ladder On", " Countreset 1",
                " Set Count0 On", " Countreset 0", " Do", "  Input 25", "  _D(11) = Adin(1)", "  Input 0",
                "  _D(39) = COUNT(1)", "  Input 14", "  _D(38) = COUNT(0)", " Loop"})},
        {"QM705 names its model", on("QM705", [](WizardImage& s) { s.pwm345 = 1; }), "",
         lines({" Const Device = QM705", " Ramclear", " Set Debug Off", "", " Set Ladder On", "  Low 27",
                "  Low 28", "  Low 29", " Do", "  Pwm 3,_D(29),65535", "  Pwm 4,_D(30),65535",
                "  Pwm 5,_D(31),65535", " Loop"})},
        {"QRB8XX includes its definitions; PWM 3,4,5 from pin 0",
         on("QRB8XX",
            [](WizardImage& s) {
                s.pwm345 = 1;
                // Counter 1 is added to show the order: the PWM pins are set low before the
                // counter reset, and inside the loop the count is read before the Pwm lines.
                s.highCount1 = 1;
            }),
         " Usepin 40,Out",
         lines({" #include \"QRB8XX\"", " Ramclear", " Set Debug Off", " Usepin 40,Out", " Set Ladder On",
                "  Low 0", "  Low 1", "  Low 2", " Countreset 1", " Do", "  Input 0", "  _D(39) = COUNT(1)",
                "  Pwm 3,_D(29),65535", "  Pwm 4,_D(30),65535", "  Pwm 5,_D(31),65535", " Loop"})},
        {"an alias text of spaces only is left out",
         on("QRB5XX", [](WizardImage& s) { s.aliasText = "   "; }), "",
         lines(
             {" #include \"QRB5XX\"", " Ramclear", " Set Debug Off", "", " Set Ladder On", " Do", " Loop"})},
    };
}

class MakeBasicCodeTest : public LangTest {
protected:
    // The editor member already exists when the constructor body runs, so the compiler state can
    // be given its address before a test starts.
    MakeBasicCodeTest() { st.setHost(&editor); }
    EditorHost editor;
};

TEST_F(MakeBasicCodeTest, ProgramsForATableOfSettingsCompile) {
    // The modules' own definition files, which a QRB program includes, stand beside the project.
    writeFile(dir.path() / "QRB5XX", "' QRB5XX module definitions\r\nConst Device = QRB864\r\n");
    // Both definition files name QRB864, so the programs that include them compile for that
    // device.
    writeFile(dir.path() / "QRB8XX", "' QRB8XX module definitions\r\nConst Device = QRB864\r\n");
    for (const Case& c : cases()) {
        // The free function is called without the form, so pins stands in for the output of the
        // pin list.
        const GeneratedProgram p = MakeBasicCode(c.settings, c.pins);
        EXPECT_FALSE(p.failed) << c.what;
        EXPECT_EQ(p.text, c.program) << c.what;
        // The same text that was compared is then compiled. Clearing the messages first makes the
        // last one, printed on failure, belong to this case.
        editor.editorText = p.text;
        editor.messages.clear();
        EXPECT_EQ(Compile::CompileProgram(st), 0)
            << c.what << ": " << (editor.messages.empty() ? "" : editor.messages.back().text);
    }
}

TEST_F(MakeBasicCodeTest, OptionsAModelCannotHaveFail) {
    // Each row names a refused option, its message and the last line written before the refusal,
    // which fixes the point where generation stops.
    struct Bad {
        const char* device;
        void (*set)(WizardImage&);
        std::string message;
        std::string lastLine;
    } bad[] = {
        {"QM510", [](WizardImage& s) { s.highCount1 = 1; }, "Can't use High counter at QM510 ", " Do"},
        {"QM510", [](WizardImage& s) { s.highCount0 = -1; }, "Can't use High counter at QM510 ", " Do"},
        {"QM510",
         [](WizardImage& s) {
             s.pwm012 = -1;
             // The channel is there to show the order: its Adin line is already written when PWM
             // 0,1,2 is refused.
             s.ad[0] = 1;
         },
         "Can't use PWM1,2,3 at QM510 ", "  _D(10) = Adin(0)"},
        {"QM520",
         [](WizardImage& s) {
             s.pwm345 = 1;
             // Counter 0 is allowed on this model, so its COUNT line comes out before PWM 3,4,5 is
             // refused.
             s.highCount0 = -1;
         },
         "Can't use PWM3,4,5 at QM520 ", "  _D(38) = COUNT(0)"},
    };
    for (const Bad& b : bad) {
        const GeneratedProgram p = MakeBasicCode(on(b.device, b.set), "");
        EXPECT_TRUE(p.failed) << b.message;
        EXPECT_EQ(p.error.title, "SETUP wizard Error !");
        EXPECT_EQ(p.error.text, b.message);
        // A refused program is cut short, so the line that closes the main loop must be absent.
        EXPECT_EQ(p.text.find(" Loop"), std::string::npos);
        // The CR LF is part of the check: the text has to stop after a complete line.
        EXPECT_TRUE(p.text.ends_with(b.lastLine + "\r\n")) << p.text;
    }
}

} // namespace
} // namespace kq::testing
