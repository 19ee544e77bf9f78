// A recording compiler host whose preprocessing is the editor control's: the real preprocessor
// run over the text the test puts into the "editor".
#pragma once

#include <string>

#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "ide/compiler/tests/RecordingHost.h"

namespace kq::testing {

class PreprocessingHost : public RecordingHost {
public:
    std::string editorText;
    std::string preprocess(const std::string& outputPath, const std::string& sysLibPath) override {
        return edt::PreprocessMessage(edt::Preprocess(editorText, outputPath, sysLibPath), false);
    }
};

} // namespace kq::testing
