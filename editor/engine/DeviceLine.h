// The program's device line ("Const Device = ..."): rewritten where it stands, else inserted on
// top.
#pragma once

#include <string>

namespace kq::edt {

class CEdtEViewCore;

// Every line that, without blanks and tabs and lower-cased, begins with "constdevice=" is
// replaced as a whole; without one the line goes above line 0 with line 0's leading tabs. Each
// change is one undoable edit.
void SetDeviceLine(CEdtEViewCore& view, const std::string& deviceName);

} // namespace kq::edt
