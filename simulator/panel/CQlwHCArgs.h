// CQlwHCArgs: the typed arguments of one panel command, filled by validation and read by the
// command handlers; and CQlwHCCommand, the command object built fresh for every finished command.
#pragma once

#include "simulator/panel/CQlwGRStyle.h"

#include <array>
#include <string>

namespace kq {

class CQlwPanelEngine;

class CQlwHCArgs : public CQlwGRStyle {
public:
    // Fill choice of the filled shapes.
    enum FillMode : int { kFillNone = -4, kFillColor = -3, kFillPush = -2, kFillPop = -1 };

    CQlwRect srcRect{NotGivenNumber, NotGivenNumber, NotGivenNumber, NotGivenNumber};
    int x1 = 0, y1 = 0;
    int transColor = NotGivenNumber;
    int drawingSpeed = 0;
    int x2 = 0, y2 = 0;
    int recvMode = 0, slot = 0;
    std::string caption;
    int staticAlign = kKeyLeft, buttonOption = 0, rangeMax = 0;
    int sliderOption1 = NotGivenNumber, sliderOption2 = 4, sliderOption3 = NotGivenNumber;
    std::string modifyText;
    int modifyValue = 0;
    int ctrlId = -1, showFlag = 0, enableFlag = 0;
    int arcFrom = 0, arcTo = 0;
    std::string imageNormal, imagePressed;
    int fillMode = kFillNone;
    int fillColor = -1;
    int radiusX = 0, radiusY = 0;
    int cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    int modifyProperty = 0, queryProperty = 0;
    std::string printText, attachText;
    int bevelPercent = 50;
    int repeatEnable = 0, repeatDelay = 0, repeatInterval = 0;
    int readMode = 0;
    std::array<int, 6> clock{};
    int readOffset = 0, readLength = -1;
    int backlightLevel = 0, backlightMode = 0, demoEnable = 0, sysMsgEnable = 0, delayMs = 0;
    int lockEnable = 0, lockEventCode = 0, lockOption = 0;
    int eventCode = 0;
    std::string eventCondition;
    int testEnvironment = 0, dumpEnable = 0, warningBytes = 0;
    std::string fileName, fileName2, fileText;
    int checksum = 0, csNoticeMode = 0, csEventMode = 0;
    std::string varName, varValue;
    int screenId = 0;
    std::string sendText;
    int sendValue = 0, sendFormat = 0;
    int commandId = 0;

    struct Point {
        int x;
        int y;
    };
    Point GetPoint1() const { return {x1, y1}; }
    Point GetPoint2() const { return {x2, y2}; }
    Point GetControlPoint1() const { return {cx1, cy1}; }
    Point GetControlPoint2() const { return {cx2, cy2}; }
};

class CQlwHCCommandBase : public CQlwHCArgs {};

class CQlwHCCommand : public CQlwHCCommandBase {
public:
    // Reads and checks the parameters of the engine's finished command into this record. A notice
    // of its own sets noticeShown to 1; a missing variable leaves its reason in the parser.
    bool ValidateParams(CQlwPanelEngine& engine, int* noticeShown);
    // Runs the validated command against the engine (its current style, picture, tables).
    void Execute(CQlwPanelEngine& engine);
    // A bare name, or one that begins with ".", goes into the Storage Card folder (named, as the
    // path is, in the code page: CQlwPanelEngine::CardFolderName).
    static void ResolveStoragePath(std::string* path, const std::string& storageFolder);
};

} // namespace kq
