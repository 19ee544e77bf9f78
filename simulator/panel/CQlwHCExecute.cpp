// The dispatch of a validated command to its handler, and the handlers of the pipeline's own
// state (checksum, checksum-error mode, event locks, display state).
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwPanelEngine.h"

namespace kq {

// Handlers are registered by id on the engine: those that need no window by the engine itself,
// drawing, text and pictures by the engine window, widgets and screens by the widget table. An id
// without a handler (calibrate, runexplorer) does nothing but still passes the update step.
void CQlwHCCommand::Execute(CQlwPanelEngine& engine) {
    const bool developer = engine.developer->FxIsLogMarkerPresent();
    if (developer && engine.DeveloperStopsCommand())
        return;
    // Nothing is drawn, and nothing else changes, before the window has made its picture.
    if (!engine.PictureExists())
        return;
    engine.drawing.drawnRect = {};
    const CQlwPanelEngine::Executor* handler = engine.FindExecutor(commandId);
    const bool runUpdate = handler == nullptr || (*handler)(*this);
    if (runUpdate)
        engine.AfterExecute(*this);
    if (developer)
        engine.DeveloperCheckAfterCommand();
}

void RegisterPipelineCommands(CQlwPanelEngine& engine) {
    engine.SetExecutor(kCmdCs, [&engine](CQlwHCCommand& c) {
        engine.stream.expectedChecksum = c.checksum;
        engine.checksumPending = 1;
        return true;
    });
    engine.SetExecutor(kCmdCsErrNoticeMode, [&engine](CQlwHCCommand& c) {
        engine.stream.csNoticeOn = c.csNoticeMode;
        engine.stream.csEventOn = c.csEventMode;
        return true;
    });
    engine.SetExecutor(kCmdLockEvent, [&engine](CQlwHCCommand& c) {
        if (c.lockEnable != 0) {
            if (c.lockEventCode == 0)
                for (int code = 0; code < 256; ++code)
                    engine.input.eventLocks[code] = c.lockOption;
            else
                engine.input.eventLocks[c.lockEventCode] = c.lockOption;
        } else if (c.lockEventCode == 0) {
            engine.input.eventLocks.clear();
        } else {
            engine.input.eventLocks.erase(c.lockEventCode);
        }
        return true;
    });
    engine.SetExecutor(kCmdGetLcdState, [&engine](CQlwHCCommand&) {
        engine.TCSendSTDSInform();
        return true;
    });
}

} // namespace kq
