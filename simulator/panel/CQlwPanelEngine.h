// CQlwPanelEngine: the panel engine without its window: the receive ring and its drain, the
// end-of-command step (lookup, checksum, validation, dispatch), event packets, the serial receive
// path's levels and reset markers, the pending system message and the demonstration feeder.
// The engine window (CQlwMWindow) derives from it and supplies drawing, widgets and the link.
#pragma once

#include "framework/CRevolver.h"
#include "platform/Clock.h"
#include "simulator/panel/CQlwCommandTable.h"
#include "simulator/panel/CQlwDeveloper.h"
#include "simulator/panel/CQlwEngineState.h"
#include "simulator/panel/CQlwGRStyle.h"
#include "simulator/panel/CQlwHCArgs.h"
#include "simulator/panel/CQlwHCParser.h"
#include "simulator/panel/CQlwSettings.h"
#include "simulator/panel/CQlwUtil.h"
#include "simulator/panel/MountedText.h"
#include "simulator/panel/PanelEventPacket.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kq {

// Notice colours and durations of the command stream's errors.
inline constexpr COLORREF kErrorNoticeColor = 0xD7D7FF;
inline constexpr int kErrorNoticeMs = 2500;
inline constexpr COLORREF kChecksumNoticeColor = 0xFFAAFF;
inline constexpr int kChecksumNoticeMs = 2000;
inline constexpr COLORREF kOverflowNoticeColor = 0x6464FF;
inline constexpr int kOverflowNoticeMs = 5000;
inline constexpr int kLinkNoticeMs = 5000;
inline constexpr int kInfoNoticeColor = -1;
inline constexpr int kInfoNoticeMs = 3000;

// The optional backlight library, looked for in the resource folder only.
inline constexpr const char* kBacklightLibrary = "libGlowControl.so";

// Commands whose drawing the update step copies to the window.
bool IsDrawingCommand(int id);

// A popup the window is to show now: the message and its row from the panel's centre.
struct SysMessagePopup {
    std::string text;
    int timeMs;
    int colour;
    int row;
};

// What the engine learns of one slider widget when it reports its position.
struct SliderReading {
    int ctrlId = 0;
    int position = 0;
    int maximum = 0;
    bool vertical = false;
};

class CQlwPanelEngine : public CQlwHCParser, public CQlwGRStyle {
public:
    static constexpr int kDefaultWarningBytes = CQlwStreamState::kDefaultWarningBytes;
    static constexpr int kMaxOverflowBytes = CQlwStreamState::kMaxOverflowBytes;
    // One drain of the ring parses for at most this long.
    static constexpr std::int64_t kDrainBudgetMs = 50;
    static constexpr int kDemoChunkBytes = 1000;
    static constexpr std::int64_t kLevelEventIntervalMs = 3000;
    static constexpr std::int64_t kLcdStateIntervalMs = 1000;
    static constexpr std::int64_t kSliderScanMs = 130;
    static constexpr std::int64_t kMinPopupIntervalMs = 500;
    static constexpr int kNoDirtyRect = kNoDirtyEdge;

    using Executor = std::function<bool(CQlwHCCommand&)>;

    explicit CQlwPanelEngine(platform::Clock& clock);
    ~CQlwPanelEngine() override;
    CQlwPanelEngine(const CQlwPanelEngine&) = delete;
    CQlwPanelEngine& operator=(const CQlwPanelEngine&) = delete;

    // The command table and demonstration script; the window calls it while it is created.
    void InitCommandTable(const DemoScriptInputs& inputs) { commandTable.InitTablesAndDemo(inputs); }

    // The pipeline.
    bool SHCMParseMBCSTimeOut(CRevolver& ring, int execute);
    bool SHCMParseMBCSNoTimeOut(const unsigned char* bytes, int count, int execute);
    void AsHCPFinish(int reset, int execute) override;

    // Command handlers by id. A handler returns false when it ended the command early, so that
    // the update step after it does not run.
    void SetExecutor(int id, Executor executor);
    const Executor* FindExecutor(int id) const;

    // Event packets.
    void TCSend(unsigned char code, const std::string& payload, int length);
    void XTCSend(const std::string& bytes);
    void TCSendSTDSInform();
    void OnTouch(int down, int x, int y); // a touch on the bare panel at client coordinates
    void OnKeyChar(unsigned char code);
    void EvenSTCSend();
    bool BinaryPackets() const { return settings.BinaryPackets(); }

    // The serial receive path: levels, reset markers, the end of the demonstration.
    void OnReceive(const unsigned char* bytes, int count);

    // Timed notices.
    void ShowSysMessage(const std::string& text, int timeMs, int colour);
    // A failure that ended an event of the window (a serial write that failed, a handler that ran
    // out of memory): the user is told on the panel, and the engine goes on.
    void ReportHandlerFailure(const std::string& text) {
        ShowSysMessage(text, kLinkNoticeMs, kErrorNoticeColor);
    }
    std::optional<SysMessagePopup> TakePendingSysMessage();

    // The demonstration feeder (timer 50) and the engine reset (host and serial path).
    void FeedDemo();
    void ResetEngine();

    // Variables.
    void SetVariable(const std::string& name, const std::string& value) { variables[name] = value; }
    const std::string* FindVariable(const std::string& name) const override;

    // Files named by commands. A path that leads outside the Storage Card (or, for reading, outside
    // the engine's flash disk) is refused, with a notice when notify is set.
    enum class Access { kRead, kWrite };
    std::optional<std::filesystem::path> CardPath(const std::string& panelPath, Access access,
                                                  bool notify = true);
    // A file of the Storage Card (or the flash disk) as a notice names it: from its folder on, with
    // one kind of separator, so that it fits the popup, in the code page as the panel wrote it.
    std::string NoticeName(const std::filesystem::path& file) const;
    // The Storage Card folder as the panel names it: in the code page, where the folder itself is
    // kept in the disk's form. A panel path is code-page text throughout, this folder at its head.
    std::string CardFolderName() const;
    // Puts a command file, or a variable's text, in front of the bytes waiting in the ring. A text
    // mounted deeper than MountedText::kMaxDepth inside other mounted texts is refused with a
    // notice naming it.
    void FGHCMount1(const std::string& path);
    void JGHCMount1(const std::string& name);
    void MountInFront(const std::string& bytes, const std::string& name);

    // The computer's clock in whole milliseconds since 1970, rounded down.
    std::int64_t WallMs() {
        return std::chrono::floor<std::chrono::milliseconds>(clock_.wallNow().time_since_epoch()).count();
    }
    // The panel's clock, in the same unit: the computer's moved by what setclock asked for. Sixty-four
    // bits of milliseconds hold every year the panel can be set to, where the platform's own time
    // point (nanoseconds) ends in 2262.
    std::int64_t PanelNowMs() { return WallMs() + timed.clockOffsetMs; }
    // Writes Settings.txt; false, with a notice naming the file, when it cannot be written.
    bool SaveSettings();

    // What the window supplies.
    virtual bool IsVirtualLink() const { return false; }
    virtual void SendToSerial(const std::string& bytes) { (void)bytes; }
    virtual void AppendToRxView(const std::string& text, COLORREF colour) {
        (void)text;
        (void)colour;
    }
    virtual bool PictureExists() const { return drawing.backgroundReady != 0; }
    virtual int PanelWidth() const { return 800; }
    virtual int PanelHeight() const { return 480; }
    virtual bool WidgetExists(int ctrlId) const {
        (void)ctrlId;
        return false;
    }
    virtual bool ReadSlider(const void* handle, SliderReading& reading) const {
        (void)handle;
        (void)reading;
        return false;
    }
    virtual void SIInitialize() {}
    virtual void RemoveWidgets() {}
    virtual void RepaintAll() {}
    // The update step after a command: copies of the drawn part of the picture to the window,
    // merged while they lie close and at most one per drawing interval.
    virtual void AfterExecute(CQlwHCCommand& command);
    // Copies that rectangle (right and bottom excluded) of the picture to the window now.
    virtual void PresentRect(const CQlwRect& rect) { (void)rect; }
    // Repaints the whole window, erasing first.
    virtual void InvalidateWhole() {}
    // The computer's screen, where the whole panel is copied after a popup.
    virtual CQlwRect WholeScreenRect() const { return {0, 0, PanelWidth(), PanelHeight()}; }
    // The transmit dump's text of one packet while dumping.
    virtual void DumpTransmit(const std::string& hexText);
    // The receive dump's bytes of one drain while dumping.
    virtual void DumpReceive(const std::string& bytes);
    // Wave playback (false when the file cannot be played) and its stop.
    virtual bool PlaySound(const std::filesystem::path& path) {
        (void)path;
        return false;
    }
    virtual void StopSound() {}
    // Applies drawing.systemCursor; true when the engine's own cursor is shown.
    virtual bool UpdateSetCursor() { return drawing.systemCursor == 0; }
    // (Re)arms the refresh timer with the drawing interval.
    virtual void SetTimerOfSRInvalidate() {}
    // Developer checks around each command while the developer switch is on: true drops the
    // command before it runs; after it, the widget table's maps are compared.
    virtual bool DeveloperStopsCommand() { return false; }
    virtual void DeveloperCheckAfterCommand() {}

    // File events: false when the event is swallowed (its condition does not hold).
    bool RunFileEventHook(int code);

    platform::Clock& clock() { return clock_; }
    COLORREF RandomViewColour();
    // The five lines of the developers' status overlay: version, build, and the receive ring's fill
    // against its two levels.
    std::vector<std::string> OverlayLines();
    // The engine's one source of random values, seeded afresh for each engine: 0..32767.
    int Rand();
    PanelRand RandSource() {
        return [this] { return Rand(); };
    }

    // Members of the engine window that are not about the window.
    CQlwCommandTable commandTable;
    CQlwSettings settings;
    CQlwPacketView packetView;
    EngineVariableMap variables;
    CQlwStreamState stream;
    CQlwInputState input;
    CQlwDrawingState drawing;
    CQlwFilesState files;
    CQlwTimedState timed;
    // The developer facilities; tests give them a switch of their own.
    std::unique_ptr<CQlwDeveloper> developer = std::make_unique<CQlwDeveloper>();

private:
    // Where the reset markers stand across chunks, and when the levels last spoke.
    int bangMatch_ = 0;
    int hashMatch_ = 0;
    std::optional<std::int64_t> lastOverflowNotice_;
    std::optional<std::int64_t> lastWarningEvent_;
    std::optional<std::int64_t> lastLcdState_;
    std::optional<std::int64_t> lastSliderScan_;
    std::map<const void*, int> lastSliderPosition_;
    std::optional<std::int64_t> lastPopup_;
    std::optional<std::int64_t> lastImmediateCopy_;
    int popupRow_ = -5;
    MountedText mounted_;
    std::minstd_rand random_;
    std::array<Executor, 1000> executors_{};
};

// Register the handlers that need no window; the engine's constructor calls them. The pipeline's
// own commands (cs, cserrnoticemode, lockevent, getlcdstate), the style commands, files,
// variables and raw sending, and the system commands.
void RegisterPipelineCommands(CQlwPanelEngine& engine);
void RegisterStyleCommands(CQlwPanelEngine& engine);
void RegisterFileCommands(CQlwPanelEngine& engine);
void RegisterVariableCommands(CQlwPanelEngine& engine);
void RegisterSystemCommands(CQlwPanelEngine& engine);

// Commands that an unknown-name notice never names: their names begin with "sm".
bool IsSilentUnknownCommand(const std::string& name);

} // namespace kq
