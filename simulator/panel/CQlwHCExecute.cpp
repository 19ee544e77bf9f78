// The dispatch of a validated command to its handler, and the handlers of the pipeline's own
// state (checksum, checksum-error mode, event locks, display state).
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"

namespace kq {

// Handlers are registered by id on the engine. The pipeline's own commands are registered below;
// the others come with the issues that build them, and until then a validated command ends here
// without effect:
//   issue 28: drawing, style and text (100-114, 200-208), pictures and files (309-311, 318, 323,
//             324, 331, 334, 335, 341, 350, 354, 361, 362, 504), variables and raw sending
//             (351-353, 356, 357, 363-371), system commands (312-315, 319-322, 325, 328, 332, 333,
//             340, 342, 347, 348, 355, 501-503);
//   part 3 of the panel engine: widgets (300-308, 326, 327, 329, 330, 336-339, 400, 401) and
//             screens (358-360).
void CQlwHCCommand::Execute(CQlwPanelEngine& engine) {
    // Nothing is drawn, and nothing else changes, before the window has made its picture.
    if (!engine.PictureExists())
        return;
    const CQlwPanelEngine::Executor* handler = engine.FindExecutor(commandId);
    const bool runUpdate = handler == nullptr || (*handler)(*this);
    if (runUpdate)
        engine.AfterExecute(*this);
}

void RegisterPipelineCommands(CQlwPanelEngine& engine) {
    engine.SetExecutor(kCmdCs, [&engine](CQlwHCCommand& c) {
        engine.expectedChecksum = c.checksum;
        engine.checksumPending = 1;
        return true;
    });
    engine.SetExecutor(kCmdCsErrNoticeMode, [&engine](CQlwHCCommand& c) {
        engine.csNoticeOn = c.csNoticeMode;
        engine.csEventOn = c.csEventMode;
        return true;
    });
    engine.SetExecutor(kCmdLockEvent, [&engine](CQlwHCCommand& c) {
        if (c.lockEnable != 0) {
            if (c.lockEventCode == 0)
                for (int code = 0; code < 256; ++code)
                    engine.eventLocks[code] = c.lockOption;
            else
                engine.eventLocks[c.lockEventCode] = c.lockOption;
        } else if (c.lockEventCode == 0) {
            engine.eventLocks.clear();
        } else {
            engine.eventLocks.erase(c.lockEventCode);
        }
        return true;
    });
    engine.SetExecutor(kCmdGetLcdState, [&engine](CQlwHCCommand&) {
        engine.TCSendSTDSInform();
        return true;
    });
}

} // namespace kq
