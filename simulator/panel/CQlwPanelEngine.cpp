// The panel engine's pipeline: draining the receive ring, the end of a command, event packets,
// the serial receive path and the pending system message.
#include "simulator/panel/CQlwPanelEngine.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/WholeFile.h"
#include "simulator/panel/CQlwEngineFiles.h"
#include "simulator/panel/CQlwEngineOptions.h"
#include "simulator/panel/PanelConditions.h"
#include "simulator/panel/PanelStorage.h"

#include <algorithm>

namespace kq {

namespace {

// This marker restarts the parser and leaves the bytes waiting in the ring; the discard marker
// below also empties the ring.
const char kResetMarker[] = "!@!@";
const char kDiscardMarker[] = "#@#@";

// How far the chunk continues a marker begun with `matched` bytes; `consumed` is the number of the
// chunk's bytes that fit.
int continueMarker(const char* marker, int matched, const unsigned char* bytes, int count, int& consumed) {
    consumed = 0;
    // Matching goes on from where the previous chunk stopped and ends at the first byte that does
    // not fit. With "!@" already matched, the chunk "!@AB" gives 4 matched and 2 consumed. The
    // caller tells a broken marker from a merely unfinished one by whether `consumed` stayed below
    // the chunk's length.
    while (matched < 4 && consumed < count &&
           bytes[consumed] == static_cast<unsigned char>(marker[matched])) {
        ++matched;
        ++consumed;
    }
    return matched;
}

} // namespace

// Compares the first two letters in either case, so "SM", "Sm" and "sM" count too. AsHCPFinish
// uses it to silence the parameter error notice as well as the unknown name notice.
bool IsSilentUnknownCommand(const std::string& name) {
    return name.size() >= 2 && (name[0] == 's' || name[0] == 'S') && (name[1] == 'm' || name[1] == 'M');
}

CQlwPanelEngine::CQlwPanelEngine(platform::Clock& clock)
    : CQlwHCParser(clock), random_(std::random_device{}()) {
    files.settingsPath = GetEngineSettingsPath();
    files.flashDiskFolder = GetFlashDiskPath();
    files.windowsFolder = GetSimulatedWindowsPath();
    // The handlers register while the base part of the object is still being built, so a virtual
    // call made from these functions would reach this class's own version and not the window's.
    RegisterPipelineCommands(*this);
    RegisterStyleCommands(*this);
    RegisterFileCommands(*this);
    RegisterVariableCommands(*this);
    RegisterSystemCommands(*this);
}

CQlwPanelEngine::~CQlwPanelEngine() = default;

// Returns null for a name that was never set, which lets a caller tell a missing variable from one
// that holds an empty text.
const std::string* CQlwPanelEngine::FindVariable(const std::string& name) const {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : &it->second;
}

// An id outside 0..999 is ignored without a sign, and a second registration for the same id
// replaces the first.
void CQlwPanelEngine::SetExecutor(int id, Executor executor) {
    if (id >= 0 && id < static_cast<int>(executors_.size()))
        executors_[static_cast<std::size_t>(id)] = std::move(executor);
}

// An id out of range and an id in range with no handler registered both give null, so a non-null
// result can be called at once.
const CQlwPanelEngine::Executor* CQlwPanelEngine::FindExecutor(int id) const {
    if (id < 0 || id >= static_cast<int>(executors_.size()) || !executors_[static_cast<std::size_t>(id)])
        return nullptr;
    return &executors_[static_cast<std::size_t>(id)];
}

// Feeds the ring to the parser byte by byte until it is empty, the parser returns false or the
// time budget is spent. Bytes not yet taken stay in the ring for the next drain. A command run on
// the way may mount text into the same ring, which is why the count is read afresh at each turn.
bool CQlwPanelEngine::SHCMParseMBCSTimeOut(CRevolver& ring, int execute) {
    const std::int64_t start = clock_.monotonicMs();
    // Mounted text lies only at the front of the engine's own ring.
    const bool ownRing = &ring == &stream.receiveRing;
    if (ownRing)
        mounted_.CheckAgainst(static_cast<std::size_t>(ring.GetCount()));
    const MountedText::ParsingScope scope(mounted_);
    std::string consumed;
    bool result = true;
    while (ring.GetCount() > 0) {
        BYTE b = 0;
        ring.Remove(1, &b);
        if (ownRing)
            mounted_.TakeFront();
        else
            mounted_.ParsingUnmounted();
        // The byte is noted before it is parsed, because parsing it may run a whole command. The
        // collected bytes go to the dump file in one write after the loop.
        if (stream.dumping)
            consumed += static_cast<char>(b);
        if (!THCParseMBCS(b, execute)) {
            result = false;
            break;
        }
        // The time is checked after a byte has been parsed, so every drain that finds data makes
        // progress, and a slow command is finished rather than cut off. At exactly 50 ms the loop
        // still goes on.
        if (clock_.monotonicMs() - start > kDrainBudgetMs)
            break;
    }
    if (stream.dumping && !consumed.empty())
        DumpReceive(consumed);
    return result;
}

// Parses a block from memory without the ring and without a time limit. When the parser returns
// false, the rest of the block is not parsed. Text that one of these commands mounts goes into the
// receive ring, so it waits for a drain and does not run inside this loop.
bool CQlwPanelEngine::SHCMParseMBCSNoTimeOut(const unsigned char* bytes, int count, int execute) {
    // These bytes come straight from their caller, never from mounted text.
    const MountedText::ParsingScope scope(mounted_);
    mounted_.ParsingUnmounted();
    for (int i = 0; i < count; ++i)
        if (!THCParseMBCS(bytes[i], execute))
            return false;
    return true;
}

// Finishes one parsed command: looks up its id, settles a pending checksum, validates the
// parameters and runs the handler. With execute at zero everything but the handler still happens,
// so errors are reported all the same. A non-zero reset prepares the parser for the next command.
void CQlwPanelEngine::AsHCPFinish(int reset, int execute) {
    CQlwHCCommand command;
    commandId = commandTable.LookupCommandId(GetName());
    const std::string raw = GetRawBytes();

    bool checksumFailed = false;
    // The flag is cleared before the comparison, so an expected checksum is used up by one command
    // whether it matches or not.
    if (checksumPending) {
        checksumPending = 0;
        if (stream.expectedChecksum != GetRunningChecksum()) {
            // A mismatch does not return early: the name and parameters are still checked, but the
            // handler is held back below. A checksum notice set here keeps its place, since
            // ShowSysMessage drops later texts while one is pending.
            checksumFailed = true;
            if (stream.csNoticeOn)
                ShowSysMessage("Checksum Error :    " + raw, kChecksumNoticeMs, kChecksumNoticeColor);
            if (stream.csEventOn)
                TCSend(kEventChecksumError, FillerPayload(BinaryPackets()), 0);
        }
    }

    if (commandId == kUnknownCommandId) {
        if (!IsSilentUnknownCommand(GetName()))
            ShowSysMessage("Unknown command :   " + GetName(), kErrorNoticeMs, kErrorNoticeColor);
    } else {
        // ValidateParams sets this when it has already shown a notice of its own, which suppresses
        // the general one below.
        int noticeShown = 0;
        if (command.ValidateParams(*this, &noticeShown)) {
            command.commandId = commandId;
            if (execute && !checksumFailed)
                command.Execute(*this);
        } else if (!noticeShown && !IsSilentUnknownCommand(GetName())) {
            std::string text = "Parameter Error :   " + raw;
            if (!errorDetail.empty())
                text += "  --  " + errorDetail;
            ShowSysMessage(text, kErrorNoticeMs, kErrorNoticeColor);
        }
    }

    // Stored after the handler has run, so during its run the field does not yet hold this
    // command's text, and before HCPInitialize restarts the parser.
    stream.lastCommandText = GetRawCommandText();
    if (reset)
        HCPInitialize();
}

// The build line takes the date and time at which this source file was compiled, so a rebuild that
// leaves this file alone does not change it.
std::vector<std::string> CQlwPanelEngine::OverlayLines() {
    std::string ver = "Ver " + developer->VersionText(".", 3);
    if (developer->FxIsLogMarkerPresent())
        ver += "(K)";
    return {ver, std::string("CM:") + __DATE__ + ", " + __TIME__,
            "Buffer Untreated : " + std::to_string(stream.receiveRing.GetCount()),
            "Warning bytes : " + std::to_string(stream.warningBytes),
            "Overflow bytes : " + std::to_string(stream.overflowBytes)};
}

int CQlwPanelEngine::Rand() {
    return std::uniform_int_distribution<int>(0, 32767)(random_);
}

COLORREF CQlwPanelEngine::RandomViewColour() {
    // Components stop at 179, which keeps the colours away from white. They are drawn in separate
    // statements to fix their order, and red goes into the low byte: 10, 20 and 30 give 0x1E140A.
    std::uniform_int_distribution<unsigned> component(0, 179);
    const unsigned r = component(random_);
    const unsigned g = component(random_);
    const unsigned b = component(random_);
    return r | g << 8 | b << 16;
}

// Handlers and conditions are keyed by the event code in decimal, so code 65 is looked up as "65".
// No handler, or an empty condition, lets the event through. A condition that cannot be evaluated
// swallows the event like one that does not hold, but with a notice.
bool CQlwPanelEngine::RunFileEventHook(int code) {
    const std::string key = std::to_string(code);
    const auto handler = files.fileEventHandlers.find(key);
    if (handler == files.fileEventHandlers.end())
        return true;
    const auto condition = files.fileEventConditions.find(key);
    if (condition != files.fileEventConditions.end() && !condition->second.empty()) {
        std::string error;
        if (!IsConditionFulfillMulti(condition->second, variables, &error)) {
            if (!error.empty())
                ShowSysMessage(error, kErrorNoticeMs, kErrorNoticeColor);
            return false;
        }
    }
    // This merely puts the handler file in front of the waiting bytes; its commands run when the
    // ring is next drained, after the caller has gone on.
    FGHCMount1(handler->second);
    return true;
}

std::optional<std::filesystem::path> CQlwPanelEngine::CardPath(const std::string& panelPath, Access access,
                                                               bool notify) {
    std::vector<std::string> roots{files.storageFolder};
    // A write does not get the flash disk as a root, so a path there can be readable and yet
    // refused for writing.
    if (access == Access::kRead)
        roots.push_back(files.flashDiskFolder);
    std::optional<std::filesystem::path> path = StorageHostPath(panelPath, roots);
    if (!path && notify)
        ShowSysMessage("Path outside the Storage Card refused : " + panelPath, kErrorNoticeMs,
                       kErrorNoticeColor);
    return path;
}

std::string CQlwPanelEngine::NoticeName(const std::filesystem::path& file) const {
    for (const std::string& folder : {files.storageFolder, files.flashDiskFolder}) {
        if (folder.empty())
            continue;
        // The comparison works on the path text alone and does not touch the disk. In the folder
        // "/a/card", "/a/card/pic/x.bmp" becomes "pic/x.bmp", while "/a/other/x.bmp" would start
        // with ".." and so counts as outside. A file in neither folder is named by its whole path.
        const std::filesystem::path inside = file.lexically_relative(PanelToHostSeparators(folder));
        if (!inside.empty() && *inside.begin() != "..")
            return platform::fromDiskName(inside.generic_string());
    }
    return platform::fromDiskName(file.generic_string());
}

std::string CQlwPanelEngine::CardFolderName() const {
    return platform::fromDiskName(files.storageFolder);
}

bool CQlwPanelEngine::SaveSettings() {
    if (settings.Save(files.settingsPath))
        return true;
    // The folder is the user's own, and its whole path would not fit the popup.
    ShowSysMessage("Settings Write Fail : " + std::filesystem::path(files.settingsPath).filename().string(),
                   kErrorNoticeMs, kErrorNoticeColor);
    return false;
}

void CQlwPanelEngine::MountInFront(const std::string& bytes, const std::string& name) {
    if (bytes.empty())
        return;
    // The depth is checked before the ring is touched, so a refused text leaves the waiting bytes
    // as they were. A depth equal to kMaxDepth is still accepted.
    const int depth = mounted_.NextDepth();
    if (depth > MountedText::kMaxDepth) {
        ShowSysMessage("Commands Nested Too Deep : " + name + " (more than " +
                           std::to_string(MountedText::kMaxDepth) + " levels)",
                       kErrorNoticeMs, kErrorNoticeColor);
        return;
    }
    // The ring is rebuilt with the new text first: "AB" mounted before a waiting "CD" gives
    // "ABCD". The length and depth are then recorded in mounted_, which must keep matching the
    // front of the ring.
    const std::string waiting = stream.receiveRing.ToBytes();
    stream.receiveRing.Clear();
    stream.receiveRing.AppendText(bytes);
    stream.receiveRing.AppendText(waiting);
    mounted_.Push(bytes.size(), depth);
}

// Mounts a file no larger than the overflow level: with a level of 1000, a file of 1000 bytes is
// mounted and one of 1001 is not. A missing or larger file is passed over without a notice; a
// refused path gets one from CardPath.
void CQlwPanelEngine::FGHCMount1(const std::string& path) {
    const std::optional<std::filesystem::path> file = CardPath(path, Access::kRead);
    if (!file)
        return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*file, ec);
    // The size is tested before reading so that a huge file is not loaded. A negative level is
    // raised to 0 first, since the conversion to unsigned would turn it into a huge limit.
    if (ec || size > static_cast<std::uintmax_t>(std::max(stream.overflowBytes, 0)))
        return;
    std::string bytes;
    // The size is tested again on the bytes read, because the file may have grown since the first
    // look.
    if (platform::readFile(*file, bytes) && bytes.size() <= static_cast<std::size_t>(stream.overflowBytes))
        MountInFront(bytes, NoticeName(*file));
}

// An unknown name mounts nothing and shows no notice; a variable holding an empty text has the
// same effect.
void CQlwPanelEngine::JGHCMount1(const std::string& name) {
    const auto it = variables.find(name);
    if (it != variables.end())
        MountInFront(it->second, name);
}

void CQlwPanelEngine::DumpTransmit(const std::string& hexText) {
    // Refusal is silent here and in DumpReceive: dumps are written for every packet and drain, and
    // a notice each time would take the one pending message slot.
    if (const auto path = CardPath(DumpTxFileName(CardFolderName()), Access::kWrite, false))
        AppendDumpFile(*path, hexText);
}

void CQlwPanelEngine::DumpReceive(const std::string& bytes) {
    if (const auto path = CardPath(DumpRxFileName(CardFolderName()), Access::kWrite, false))
        AppendDumpFile(*path, bytes);
}

bool IsDrawingCommand(int id) {
    // The range test relies on the ids from kCmdBox to kCmdPrintChr lying together; an id added
    // between them becomes a drawing command without any change here.
    return id == kCmdLine || (id >= kCmdBox && id <= kCmdPrintChr) || id == kCmdPset || id == kCmdDrawImage ||
           id == kCmdPaste;
}

namespace {

std::int64_t area(const CQlwRect& r) {
    // The product is taken in 64 bits. The subtractions are still done in int, which holds for
    // rectangles already clipped to the panel.
    return static_cast<std::int64_t>(r.right - r.left) * static_cast<std::int64_t>(r.bottom - r.top);
}

// The drawn rectangle grown by a pixel on every side and clipped to the panel: commands draw at any
// coordinates, also at the ends of the integer range, so the growing is done in 64 bits.
CQlwRect grownOnPanel(const CQlwRect& r, int width, int height) {
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. On a
    // panel 800 wide, a left edge of 0 grows to -1 and is clipped to 0, and a right edge of 800
    // grows to 801 and is clipped to 800.
    const auto clip = [](std::int64_t v, int high) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::max(high, 0)));
    };
    return {clip(std::int64_t{r.left} - 1, width), clip(std::int64_t{r.top} - 1, height),
            clip(std::int64_t{r.right} + 1, width), clip(std::int64_t{r.bottom} + 1, height)};
}

} // namespace

void CQlwPanelEngine::AfterExecute(CQlwHCCommand& command) {
    // Four kNoDirtyRect edges stand for "nothing waiting to be copied".
    const CQlwRect none{kNoDirtyRect, kNoDirtyRect, kNoDirtyRect, kNoDirtyRect};
    // A command that draws nothing leaves a waiting dirty rectangle alone, but it still carries
    // out a requested whole redraw.
    if (!IsDrawingCommand(command.commandId)) {
        if (drawing.wholeRedraw) {
            drawing.wholeRedraw = 0;
            InvalidateWhole();
        }
        return;
    }
    CQlwRect drawn = grownOnPanel(drawing.drawnRect, PanelWidth(), PanelHeight());
    if (drawing.wholeRedraw) {
        drawn = WholeScreenRect();
        drawing.wholeRedraw = 0;
    }
    const std::int64_t now = clock_.monotonicMs();
    if (drawing.dirtyRect == none) {
        drawing.dirtyRect = drawn;
    } else {
        // Two 100 by 100 squares side by side have a union of 20000, below 1.5 times their summed
        // 20000, so they merge. With a gap of 200 pixels between them the union is 40000, above
        // 30000, and they are copied separately.
        const CQlwRect both{
            std::min(drawing.dirtyRect.left, drawn.left), std::min(drawing.dirtyRect.top, drawn.top),
            std::max(drawing.dirtyRect.right, drawn.right), std::max(drawing.dirtyRect.bottom, drawn.bottom)};
        // Far-apart drawings are copied at once, each by itself, rather than as one large area.
        if (static_cast<double>(area(both)) <
            1.5 * static_cast<double>(area(drawing.dirtyRect) + area(drawn))) {
            drawing.dirtyRect = both;
        } else {
            // This path does not wait for the drawing interval, but it restarts it, so the next
            // merged copy is held back from this moment.
            PresentRect(drawing.dirtyRect);
            PresentRect(drawn);
            lastImmediateCopy_ = now;
            drawing.dirtyRect = none;
        }
    }
    // The first copy goes out at once because no earlier time is set. After that, with an interval
    // of 40 and a copy at 1000, a drawing at 1030 stays in dirtyRect and one at 1040 is copied
    // with it.
    if (!(drawing.dirtyRect == none) &&
        (!lastImmediateCopy_ || now - *lastImmediateCopy_ >= drawing.drawInterval)) {
        PresentRect(drawing.dirtyRect);
        lastImmediateCopy_ = now;
        drawing.dirtyRect = none;
    }
}

// Sends one event after three gates: the file event hook, the event lock and the pairing of press
// and release. The hook comes first, so its handler is mounted even when a lock then holds the
// packet back.
void CQlwPanelEngine::TCSend(unsigned char code, const std::string& payload, int length) {
    if (!RunFileEventHook(code))
        return;
    const bool binary = BinaryPackets();
    const int state = PacketPressState(code, payload, binary);

    // A lock value of 0 blocks the event outright; any other value blocks it while bytes wait in
    // the receive ring. A code without an entry is not locked.
    const auto lock = input.eventLocks.find(code);
    if (lock != input.eventLocks.end() && (lock->second == 0 || stream.receiveRing.GetCount() > 0)) {
        // A release whose press went out still goes, so that the host never sees a press alone.
        const bool releaseDue = state == 0 && ((code == kEventTouch && input.touchDownSent) ||
                                               (code == kEventClick && input.clickDownSent));
        if (!releaseDue)
            return;
    }
    // A release whose press was not sent is dropped, for example when a lock held the press back
    // and was lifted before the finger was. The flag is set by a press and cleared by whatever
    // else passes.
    if (code == kEventTouch || code == kEventClick) {
        int& pressSent = code == kEventTouch ? input.touchDownSent : input.clickDownSent;
        if (state == 0 && !pressSent)
            return;
        pressSent = state == 1 ? 1 : 0;
    }

    const std::string packet = BuildEventPacket(code, payload, length, binary);
    if (IsVirtualLink()) {
        const auto colour = [this] { return RandomViewColour(); };
        for (char c : packet) {
            const CQlwPacketView::Piece piece = packetView.Feed(static_cast<unsigned char>(c), colour);
            AppendToRxView(piece.text, piece.colour);
        }
    } else {
        SendToSerial(packet);
    }
    if (stream.dumping)
        DumpTransmit(HexBytesWithBlanks(packet));
}

// Raw bytes skip the event hook, the locks and the transmit dump that TCSend applies.
void CQlwPanelEngine::XTCSend(const std::string& bytes) {
    if (IsVirtualLink())
        AppendToRxView(RawSendLine(bytes), RandomViewColour());
    else
        SendToSerial(bytes);
}

void CQlwPanelEngine::TCSendSTDSInform() {
    const std::int64_t now = clock_.monotonicMs();
    if (lastLcdState_ && now - *lastLcdState_ < kLcdStateIntervalMs)
        return;
    // The time is noted before sending, so a packet that TCSend holds back also uses up the
    // interval. After one at 5000, a call at 5999 does nothing and one at 6000 goes through.
    lastLcdState_ = now;
    TCSend(kEventLcdState, LcdStatePayload(BinaryPackets()), 0);
}

void CQlwPanelEngine::OnTouch(int down, int x, int y) {
    // Only the low 16 bits count, read as signed: 65535 becomes -1.
    const int sx = static_cast<std::int16_t>(x);
    const int sy = static_cast<std::int16_t>(y);
    // The variables are set before TCSend because the file event condition it evaluates reads
    // them. They are updated even when the packet is not sent.
    SetVariable(sysvar::kTouchX, std::to_string(sx));
    SetVariable(sysvar::kTouchY, std::to_string(sy));
    SetVariable(sysvar::kDown, std::to_string(down));
    TCSend(kEventTouch, TouchPayload(BinaryPackets(), down, sx, sy), 0);
}

void CQlwPanelEngine::OnKeyChar(unsigned char code) {
    // The code is stored as a number in decimal, so the key "A" gives "65".
    SetVariable(sysvar::kAscii, std::to_string(code));
    TCSend(kEventKeyPress, KeyPayload(BinaryPackets(), code), 0);
}

// Reports the sliders noted as moved, at most one scan per kSliderScanMs. A call that comes too
// early leaves the set untouched, so the movement is picked up by a later call with the position
// reached by then.
void CQlwPanelEngine::EvenSTCSend() {
    const std::int64_t now = clock_.monotonicMs();
    if (input.movedSliders.empty() || (lastSliderScan_ && now - *lastSliderScan_ < kSliderScanMs))
        return;
    for (const void* handle : input.movedSliders) {
        SliderReading reading;
        if (!ReadSlider(handle, reading))
            continue;
        // A slider that was noted but stands where it was last reported sends nothing. The raw
        // position is remembered, not the inverted one, so the comparison works the same for both
        // orientations.
        const auto last = lastSliderPosition_.find(handle);
        if (last != lastSliderPosition_.end() && last->second == reading.position)
            continue;
        lastSliderPosition_[handle] = reading.position;
        // A vertical slider is counted from its other end: position 30 with a maximum of 100 is
        // reported as 70.
        const int value = reading.vertical ? reading.maximum - reading.position : reading.position;
        SetVariable(sysvar::kCtrlId, std::to_string(reading.ctrlId));
        SetVariable(sysvar::kPosition, std::to_string(value));
        TCSend(kEventPosition, PositionPayload(BinaryPackets(), reading.ctrlId, value), 0);
    }
    lastSliderScan_ = now;
    input.movedSliders.clear();
}

void CQlwPanelEngine::OnReceive(const unsigned char* bytes, int count) {
    // State 2 is the running demonstration, the one in which FeedDemo feeds the ring. The first
    // received chunk ends it and resets the engine, then goes through the steps below like any
    // other chunk.
    if (stream.demoState == 2) {
        stream.demoState = 1;
        ResetEngine();
    }

    const std::int64_t now = clock_.monotonicMs();
    // The level is measured before this chunk is added, and a chunk is taken or refused whole.
    // With an overflow level of 1000 and 1000 bytes waiting, a chunk of 200 is still appended and
    // the one after it is refused unless the ring has been drained meanwhile.
    const int waiting = stream.receiveRing.GetCount();
    const bool refused = waiting > stream.overflowBytes;
    if (refused) {
        if (!lastOverflowNotice_ || now - *lastOverflowNotice_ > kLevelEventIntervalMs) {
            lastOverflowNotice_ = now;
            TCSend(kEventBufferOverflow, FillerPayload(BinaryPackets()), 0);
            ShowSysMessage("Buffer overflow !  Commands will be broken. Please slow your sending !!",
                           kOverflowNoticeMs, kOverflowNoticeColor);
        }
    } else if (waiting > stream.warningBytes) {
        if (!lastWarningEvent_ || now - *lastWarningEvent_ > kLevelEventIntervalMs) {
            lastWarningEvent_ = now;
            TCSend(kEventBufferWarning, FillerPayload(BinaryPackets()), 0);
        }
    }

    // A marker counts only at the start of a chunk, or continuing one that a previous chunk began.
    int skip = 0;
    int consumed = 0;
    // The match count survives between calls, so a marker split over two chunks is still
    // recognised.
    bangMatch_ = continueMarker(kResetMarker, bangMatch_, bytes, count, consumed);
    if (bangMatch_ == 4) {
        HCPInitialize();
        ClearRawBuffer();
        bangMatch_ = 0;
        skip = consumed;
    } else {
        // A chunk used up entirely by the marker's beginning keeps the count for the next one; a
        // byte that did not fit clears it.
        if (consumed < count)
            bangMatch_ = 0;
        hashMatch_ = continueMarker(kDiscardMarker, hashMatch_, bytes, count, consumed);
        if (hashMatch_ == 4) {
            HCPInitialize();
            ClearRawBuffer();
            // The ring and the record of mounted text are cleared together, since that record
            // describes the bytes at the ring's front.
            stream.receiveRing.Clear();
            mounted_.Forget();
            hashMatch_ = 0;
            skip = consumed;
        } else if (consumed < count) {
            hashMatch_ = 0;
        }
    }

    // Refusal comes after the marker check, so a host can still empty an overfull ring with the
    // discard marker. The rest of that same chunk is dropped, because the level was measured
    // before the ring was emptied.
    if (refused)
        return;
    // Bytes of a completed marker in this chunk are left out: "#@#@AB" appends just "AB".
    if (count > skip) {
        stream.receiveRing.Append(bytes + skip, count - skip);
        if (developer->FxIsLogMarkerPresent())
            developer->FxTraceSend("Appending to Buffer " + std::to_string(count - skip) + " bytes");
    }
}

// There is a single slot and the first message keeps it: later texts are dropped, not queued,
// until TakePendingSysMessage empties it.
void CQlwPanelEngine::ShowSysMessage(const std::string& text, int timeMs, int colour) {
    if (text.empty() || !timed.pendingMessage.text.empty())
        return;
    timed.pendingMessage = {text, timeMs, colour};
}

std::optional<SysMessagePopup> CQlwPanelEngine::TakePendingSysMessage() {
    if (!settings.enable_sysmsg || timed.pendingMessage.text.empty())
        return std::nullopt;
    const std::int64_t now = clock_.monotonicMs();
    // The unsigned comparison turns a negative difference into a very large one, so a clock that
    // stepped back cannot hold popups off.
    if (lastPopup_ &&
        static_cast<std::uint64_t>(now - *lastPopup_) < static_cast<std::uint64_t>(kMinPopupIntervalMs))
        return std::nullopt;
    lastPopup_ = now;
    // The row moves down by one for each popup and wraps from 5 to -5, so successive popups do not
    // cover each other. Starting from -5, the first popup gets row -4.
    if (++popupRow_ > 5)
        popupRow_ = -5;
    SysMessagePopup popup{timed.pendingMessage.text, timed.pendingMessage.timeMs, timed.pendingMessage.colour,
                          popupRow_};
    // Asks for a redraw of the whole panel, which AfterExecute carries out after a following
    // command.
    drawing.wholeRedraw = 1;
    timed.pendingMessage.text.clear();
    return popup;
}

void CQlwPanelEngine::FeedDemo() {
    const std::string& script = commandTable.DemoScript();
    // New script text is added when fewer than 1000 bytes wait, so the feeder does not pile up
    // commands faster than the drain takes them.
    if (stream.demoState != 2 || !settings.enable_demo || stream.receiveRing.GetCount() >= kDemoChunkBytes ||
        script.empty())
        return;
    if (stream.demoPosition < 0 || stream.demoPosition >= static_cast<int>(script.size()))
        stream.demoPosition = 0;
    // A script of 2500 bytes goes out in pieces of 1000, 1000 and 500 and then starts again. A
    // piece may end in the middle of a command, which the next piece continues.
    const int n = std::min(kDemoChunkBytes, static_cast<int>(script.size()) - stream.demoPosition);
    stream.receiveRing.Append(reinterpret_cast<const BYTE*>(script.data()) + stream.demoPosition, n);
    stream.demoPosition += n;
    if (stream.demoPosition >= static_cast<int>(script.size()))
        stream.demoPosition = 0;
}

// Empties the input first, so that nothing received earlier runs on the fresh state, then restores
// the style, removes the widgets and restarts the parser before repainting. The caller is held up
// for the 50 ms sleep.
void CQlwPanelEngine::ResetEngine() {
    stream.receiveRing.Clear();
    mounted_.Forget();
    clock_.sleepMs(50);
    InitGRStyle(1);
    SIInitialize();
    RemoveWidgets();
    HCPInitialize();
    RepaintAll();
}

} // namespace kq
