// The panel command vocabulary and the trigonometric tables of the command table.
#include "simulator/panel/CQlwCommandTable.h"

#include "platform/CodePage.h"

#include <array>
#include <cmath>

namespace kq {

namespace {

// Turns command names into ids and back, and supplies integer sine and cosine values. One fixed
// vocabulary fills both lookup maps, so a command added there becomes known in both directions.
// The maps and tables start empty, and InitTablesAndDemo has to run before the lookups and the
// tables are of use. After that the lookups only read.
struct CommandName {
    const char* name;
    int id;
};

// "setvar" comes before "set", so that the id-to-name map keeps "set" for 351.
const std::array<CommandName, 99> kVocabulary{{
    {"line", 100},
    {"box", 102},
    {"circle", 103},
    {"circlefill", 104},
    {"bezier", 105},
    {"arc", 106},
    {"boxfill", 107},
    {"roundbox", 108},
    {"lineto", 109},
    {"roundboxfill", 110},
    {"print", 111},
    {"printchr", 112},
    {"moveto", 113},
    {"pset", 114},
    {"dotsize", 200},
    {"color", 201},
    {"textfont", 202},
    {"ctrlfont", 203},
    {"textpos", 204},
    {"textcolor", 205},
    {"ctrlcolor", 206},
    {"clear", 207},
    {"clearmax", 208},
    {"button", 300},
    {"checkbox", 301},
    {"xprogress", 303},
    {"yprogress", 304},
    {"xslider", 305},
    {"yslider", 306},
    {"static", 307},
    {"movectrl", 308},
    {"fcreate", 309},
    {"fappend", 310},
    {"fdelete", 311},
    {"sound", 312},
    {"getdate", 313},
    {"gettime", 314},
    {"setclock", 315},
    {"drawimage", 318},
    {"showcursor", 319},
    {"hidecursor", 320},
    {"calibrate", 321},
    {"enabledemo", 322},
    {"capturescreen", 323},
    {"paste", 324},
    {"setrecvmode", 325},
    {"showctrl", 326},
    {"delctrl", 327},
    {"dump", 328},
    {"enablectrl", 329},
    {"toggle", 330},
    {"capturefile", 331},
    {"touchautorepeat", 332},
    {"setbufferwarning", 333},
    {"fcopy", 334},
    {"filecmd", 335},
    {"buttonstylenormal", 336},
    {"buttonstylesolid", 337},
    {"buttonstyleimage", 338},
    {"buttonautorepeat", 339},
    {"setdrawingspeed", 340},
    {"fread", 341},
    {"backlight", 342},
    {"getlcdstate", 343},
    {"lockevent", 344},
    {"cs", 345},
    {"cserrnoticemode", 346},
    {"backlightmode", 347},
    {"enablesysmsg", 348},
    {"saveimage", 350},
    {"setvar", 351},
    {"set", 351},
    {"delvar", 352},
    {"delvarall", 353},
    {"freadtovar", 354},
    {"stopsound", 355},
    {"add", 356},
    {"mul", 357},
    {"definescreen", 358},
    {"startscreen", 359},
    {"endscreen", 360},
    {"fileeventon", 361},
    {"fileeventoff", 362},
    {"varcmd", 363},
    {"attach", 364},
    {"attachchr", 365},
    {"sendhex", 366},
    {"senddec", 367},
    {"sendbyte", 368},
    {"sendstr", 369},
    {"sub", 370},
    {"div", 371},
    {"getctrl", 400},
    {"setctrl", 401},
    {"maketestenvironment", 501},
    {"runexplorer", 502},
    {"delay", 503},
    {"makedir", 504},
    {"setrtsdelay", 505},
}};

} // namespace

// The vocabulary is all lower case, so folding the argument is what makes "BoxFill" find 107.
// Spaces are not trimmed here. Before BuildCommandMaps has run every name counts as unknown.
int CQlwCommandTable::LookupCommandId(const std::string& name) const {
    const auto it = nameToId_.find(platform::lowerAnsi(name));
    return it == nameToId_.end() ? kUnknownCommandId : it->second;
}

std::string CQlwCommandTable::GetCommandName(int id) const {
    const auto it = idToName_.find(id);
    return it == idToName_.end() ? std::string() : it->second;
}

// Both loops assign by key, so a second run changes nothing. The later entry wins when an id
// occurs twice.
void CQlwCommandTable::BuildCommandMaps() {
    for (const CommandName& c : kVocabulary)
        nameToId_[c.name] = c.id;
    for (const CommandName& c : kVocabulary)
        idToName_[c.id] = c.name;
}

// Fills 451 entries per table, indexed by tenths of a degree and scaled by 10000. Clearing first
// keeps a repeated call from appending a second set, which would break the size.
void CQlwCommandTable::BuildTrigTables() {
    sine_.clear();
    cosine_.clear();
    // i tenths of a degree from 0 to 45; 2 pi with exactly these digits, truncated products.
    for (int i = 0; i <= 450; ++i) {
        // Index 300 is 30 degrees: the shortened 2 pi puts the sine just under 0.5, and the cast
        // cuts it to 4999, not 5000. Rounding or a more exact pi would alter such entries.
        const double angle = i * (1.0 / 3600.0) * 6.283185307;
        sine_.push_back(static_cast<int>(std::sin(angle) * 10000.0));
        cosine_.push_back(static_cast<int>(std::cos(angle) * 10000.0));
    }
}

// The three steps do not depend on each other and replace what an earlier call left, so a repeat
// with new inputs renews the script.
void CQlwCommandTable::InitTablesAndDemo(const DemoScriptInputs& inputs) {
    demoScript_ = BuildDemoScript(inputs);
    BuildTrigTables();
    BuildCommandMaps();
}

} // namespace kq
