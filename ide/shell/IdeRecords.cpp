// The program-wide records and the wiring between them.
#include "ide/shell/IdeRecords.h"

#include "platform/Folders.h"

namespace kq::shell {

// The constructor builds the records once and hands them to each other by reference, then fills in
// the texts through setLanguage(). C++ initialises members in the order the header declares them,
// so a record must be declared after those its constructor uses, such as linkCtx before road and
// rs232 before devices. The compiler, ladder and link records receive their titles and language in
// setLanguage(), so it has to run again after the profile's texts change.
IdeRecords::IdeRecords(CompilerHost& compilerHost, ladder::LadderHost& ladderHost, link::RoadHost& roadHost,
                       const std::string& settingsFile)
    : settings(settingsFile), compiler(&compilerHost, platform::buildDir()),
      ladderCompile(grid, view, usage, compiler.target, aliases, ladderHost, ladderProduct,
                    platform::buildDir()),
      ladderFile(grid, view, ladderCompile, compiler.target, options, ladderHost, ladderProduct),
      linkCtx{port,
              roadHost,
              clock,
              pump,
              linkState,
              compiler.target,
              link::ProductTexts{},
              link::LinkTimings{},
              platform::resourceDir(),
              true,
              &port,
              settings.file()},
      road{compiler,
           ladderCompile,
           ladderFile,
           ladderHost,
           linkCtx,
           roadHost,
           project,
           settings,
           platform::buildDir(),
           platform::executableDir(),
           std::chrono::milliseconds(120000),
           platform::resourceDir()},
      devices(linkCtx, rs232, compiler.image), utilities(linkCtx, rs232, compiler.image) {
    profile.SettingsFile = settingsFile;
    setLanguage(0);
}

void IdeRecords::setLanguage(std::int16_t flag) {
    profile.LanguageFlag = flag;
    // Any value other than zero selects Korean, -1 included. The ladder texts receive the number
    // itself, the compiler and link records only this yes or no.
    const bool korean = flag != 0;
    compiler.korean = korean;
    compiler.productTitle = profile.Title;
    ladderProduct.LanguageFlag = flag;
    ladderProduct.Title = profile.Title;
    ladderProduct.ShortName = profile.ShortName;
    ladderProduct.FilePrefix = profile.FilePrefix;
    linkCtx.profile.korean = korean;
    linkCtx.profile.title = profile.Title;
    linkCtx.profile.shortName = profile.ShortName;
}

} // namespace kq::shell
