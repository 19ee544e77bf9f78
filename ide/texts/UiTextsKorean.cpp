// The Korean menu captions of the main window and the Korean tooltips of the ladder instructions.
#include "ide/texts/UiTexts.h"

namespace kq {

namespace {

// Blanks inside a caption push the shortcut name to the right of the menu.
const MenuCaptionRow kKoreanMenuCaptions[] = {
    {"mnuFile", "파일(&F)"},
    {"mnuNew", "새로 만들기(&N)"},
    {"mnuOpen", "열기(&O)"},
    {"mnuImport", "레더 Import(&I)"},
    {"mnuSave", "저장하기(&S)"},
    {"mnuSaveAs", "다른이름으로 저장(&A)..."},
    {"mnuSaveObject", "오브젝트만 저장(&J)..."},
    {"mnuPrintLadder", "LADDER 인쇄(&E)"},
    {"mnuPrint", "BASIC 인쇄(&P)..."},
    {"mnuPrinterSetup", "프린터 설정(&U)..."},
    {"mnuDownloadfromobjectfile", "오브젝트 다운로드(&D)..."},
    {"mnuBmpDown", "QV2721C BMP파일 다운로드(&M)"},
    {"mnuTouchCal", "QV2721C 터치보정(&C)"},
    {"mnuBmpDown2820", "QV2820 BMP파일 다운로드(&N)"},
    {"mnuTouchCal2820", "QV2820 터치보정(&F)"},
    {"mnuRTCset28", "QV2820 RTC를 현재시각으로 셋팅(&T)"},
    {"mnuExit", "끝내기(&X)"},
    {"mnuEditBasic", "편집(&E)"},
    {"mnuFind", "찾기(&F)...            Ctrl+F"},
    {"mnuReplace", "바꾸기(&R)...         Ctrl+H"},
    {"mnuGotoLineBasic", "행번호 가기(&G)...  Ctrl+L"},
    {"mnuUndo", "취소(&U)              Ctrl+Z"},
    {"mnuRedo", "재실행(&R) "},
    {"mnuCopy", "복사(&C)              Ctrl+C"},
    {"mnuCut", "잘라내기(&T)        Ctrl+X"},
    {"mnuPaste", "붙여넣기(&P)        Ctrl+V"},
    {"mnuSelectAll", "전체선택(&L)        Ctrl+A"},
    {"mnuEditLadder", "편집(&E)"},
    {"mnuLadderUndo", "실행취소(&U)"},
    {"mnuGotoLine", "행번호 가기(&G)..."},
    {"mnuSearch", "찾기(&F)..."},
    {"mnuInsertBlankLine", "Rung 삽입(&I)"},
    {"mnuDeleteLine", "Rung 삭제(&D)"},
    {"mnuRestoreDeletedLine", "지웠던 Rung 다시복원(&Z)"},
    {"mnuCopyLine", "Rung을 버퍼로(&B)"},
    {"mnuDuplicateLine", "Rung 복제(&E)"},
    {"mnuBlockCopy", "선택된영역 복사(&C)"},
    {"mnuBlockCut", "선택된영역 잘라내기(&T)"},
    {"mnuBlockPasteInsert", "공간확보후 붙여넣기(&P)"},
    {"mnuBlockPasteOverlay", "겹쳐서 붙여넣기(&O)"},
    {"mnuDevice", "디바이스(&D)"},
    {"mnuRunTop", "실행(&R)"},
    {"mnuRun", "다운로드 후 실행(&R)"},
    {"mnuLadderRun", "레더로직 Run(&N)"},
    {"mnuLadderStop", "레더로직 Stop(&T)"},
    {"mnuReset", "리셋(&Z)"},
    {"mnuMonitor", "Ladder 모니터링 시작(&M)"},
    {"mnuBasicDebugTerminal", "BASIC 디버그 터미널(&D)..."},
    {"mnuClearAllMemory", "{short}플레쉬 메모리 지움(&A)"},
    {"mnuMakeROM", "Write 가능 퓨즈 Off(&F)"},
    {"mnuFrmdownRun", "펌웨어 다운로드후 실행(&K)"},
    {"mnuViewrelayusage", "릴레이 사용현황 보기(&V)..."},
    {"mnuWatchwindow", "와치윈도우(&W)..."},
    {"mnuCheckSyntax", "문법검사(&S)"},
    {"mnuSetup", "설정(&S)"},
    {"mnuSetupPLC", "PLC 셋업 마법사(&S)..."},
    {"mnuPCInterfaceSetup", "PC 인터페이스 설정(&P)..."},
    {"mnuEditorEnvironment", "에디터 환경 설정(&E)..."},
    {"mnuLadderSetup", "레더로직 환경설정(&O)..."},
    {"mnuFirmwareDownload", "펌웨어 다운로드(&F)"},
    {"mnuHelpTop", "도움말(&H)"},
    {"mnuUpgradeHistory", "업그레이드 History(&U)..."},
    {"mnuAboutKeldarStudio", "{title} 정보(&A)..."},
    {"mnuForceOn", "강제 I/O On"},
    {"mnuForceOff", "강제 I/O Off"},
    {"mnuForcerelease", "강제모드 해제"},
};

// The literals must reach the program as UTF-8, because koreanAnsi reads them as such; a build
// that stores them in another encoding would garble the tooltips. Each character also has to exist
// in code page 949. The conversion changes lengths: a Hangul syllable takes three bytes in UTF-8
// and two in 949, so the three-syllable word for timer shrinks from 9 bytes to 6. Operands are
// mostly written s, d and n where the English rows spell out source, destination and number. Keys
// stay in Latin letters and must equal the English ones.
const DrlistTooltipRow kKoreanDrlistTooltips[] = {
    {"DECO", "DECO s, d\r\n"
             "1워드 디코드, s의 하위 4비트를 디코드해서 d에 저장"},
    {"ENCO", "ENCO s, d\r\n"
             "1워드 엔코드, s에 있는 데이터를 엔코드해서 d의 하위4비트에 저장"},
    {"UNIT", "UNIT s, d, 4\r\n"
             "1워드 조합, s부터 연속으로 들어있는 4워드의 데이터를 하나로 조합하여 d에 저장"},
    {"DIST", "DIST s, d, 4\r\n"
             "1워드 분산, s에 있는데이터를 4개로 분할해서, d위치에 차례대로 저장"},
    {"TON", "TON 타이머, 목적값\r\n"
            "0.01초 단위 on timer\r\n"
            "예) TON T1,100"},
    {"TAON", "TAON 타이머, 목적값\r\n"
             "0.1초 단위 on timer\r\n"
             "예) TAON T1,100"},
    {"TOFF", "TOFF 타이머, 목적값\r\n"
             "0.01초 단위 off timer\r\n"
             "예) TOFF T1,100"},
    {"TAOFF", "TAOFF 타이머, 목적값\r\n"
              "0.1초 단위 off timer\r\n"
              "예) TAOFF T1,100"},
    {"TMON", "TMON 타이머, 목적값\r\n"
             "0.01초 단위 트리거 on timer, 입력이 잠깐 들어와 바로ON, 시간경과후 OFF\r\n"
             "예) TMON T1,100"},
    {"TAMON", "TAMON 타이머, 목적값\r\n"
              "0.1초 단위 트리거 on timer, 입력이 잠깐 들어와 바로ON, 시간경과후 OFF\r\n"
              "예) TAMON T1,100"},
    {"CTU", "CTU 카운터, 목적값\r\n"
            "up 카운터\r\n"
            "예) CTU C1,100"},
    {"CTD", "CTD 카운터, 목적값\r\n"
            "down 카운터\r\n"
            "예) CTD C1,100"},
    {"KCTU", "KCTU 카운터, 목적값\r\n"
             "정전시 유지되는 up 카운터\r\n"
             "예) KCTU C1,100"},
    {"KCTD", "KCTD 카운터, 목적값\r\n"
             "정전시 유지되는 카운터\r\n"
             "예) KCTD C1,100"},
    {"MCS", "MCS 마스터 콘트롤 릴레이 (0 to 7)\r\n"
            "마스터 콘트롤block start"},
    {"MCSCLR", "MCSCLR 마스터 콘트롤 릴레이 (0 to 7)\r\n"
               "마스터 콘트롤block end"},
    {"STEPSET", "STEPSET S조:스탭 (S0:0 to S7:255)\r\n"
                "순차제어 스탭콘트롤\r\n"
                "한조에서 이전스탭이 On일때만 현재스탭이 On되고 이전스탭은 Off"},
    {"STEPOUT", "STEPOUT S조:스탭 (S0:0 to S7:255)\r\n"
                "후입우선 스탭콘트롤\r\n"
                "한조에서 가장나중 들어온 스탭만 On, 나머지는 Off"},
    {"WMOV", "WMOV s, d\r\n"
             "1워드 카피 s --> d"},
    {"DWMOV", "DWMOV s, d\r\n"
              "더블워드 카피 s --> d"},
    {"WXCHG", "WXCHG d1, d2\r\n"
              "16bit 교환 s <-> d"},
    {"DWXCHG", "DWXCHG d1, d2\r\n"
               "32bit 교환 s <-> d"},
    {"FMOV", "FMOV s, d, n\r\n"
             "s를 d에 n만큼 채우기"},
    {"GMOV", "GMOV s, d, n\r\n"
             "그룹카피, s부터 n만큼을 d위치에 카피"},
    {"WINC", "WINC d\r\n"
             "d 에 저장된 1워드를 1 증가시킴"},
    {"DWINC", "DWINC d\r\n"
              "d 에 저장된 더블워드를 1 증가시킴"},
    {"WDEC", "WDEC d\r\n"
             "d 에 저장된 1워드를 1 감소시킴"},
    {"DWDEC", "DWDEC d\r\n"
              "d 에 저장된 더블워드를 1 감소시킴"},
    {"WADD", "WADD s1, s2, d\r\n"
             "s1 + s2 -> d\r\n"
             "1워드 더하기"},
    {"DWADD", "DWADD s1, s2, d\r\n"
              "s1 + s2 -> d\r\n"
              "더블워드 더하기"},
    {"WCMP", "WCMP s1, s2\r\n"
             "s1 - s2\r\n"
             "1워드 비교, 결과는 F릴레이에 저장됨\r\n"
             "F66 <, F67 >, F73 ="},
    {"DWCMP", "DWCMP s1, s2\r\n"
              "s1 - s2\r\n"
              "더블워드 비교, 결과는 F릴레이에 저장됨\r\n"
              "F66 <, F67 >, F73 ="},
    {"WSUB", "WSUB s1, s2, d\r\n"
             "s1 - s2 -> d\r\n"
             "1워드 빼기"},
    {"DWSUB", "DWSUB s1, s2, d\r\n"
              "s1 - s2 -> d\r\n"
              "더블워드 빼기"},
    {"WMUL", "WMUL s1, s2, d\r\n"
             "s1 x s2 -> d+1, d\r\n"
             "1워드 곱하기"},
    {"WDIV", "WDIV s1, s2, d\r\n"
             "s1 / s2 -> d, 나머지는 d+1 에 저장\r\n"
             "1워드 나누기"},
    {"DWDIV", "DWDIV s1, s2, d\r\n"
              "s1 / s2 -> d+1, d, 나머지는 d+3,d+2 에 저장\r\n"
              "더블워드 나누기"},
    {"WAND", "WAND s1, s2, d\r\n"
             "s1 AND s2 -> d\r\n"
             "1워드 AND"},
    {"DWAND", "DWAND s1, s2, d\r\n"
              "s1 AND s2 -> d\r\n"
              "더블워드 AND"},
    {"WOR", "WOR s1, s2, d\r\n"
            "s1 OR s2 -> d\r\n"
            "1워드 OR"},
    {"DWOR", "DWOR s1, s2, d\r\n"
             "s1 OR s2 -> d\r\n"
             "더블워드 OR"},
    {"WXOR", "WXOR s1, s2, d\r\n"
             "s1 XOR s2 -> d\r\n"
             "1워드 exclusive OR"},
    {"DWXOR", "DWXOR s1, s2, d\r\n"
              "s1 XOR s2 -> d\r\n"
              "더블워드 exclusive OR"},
    {"WRCL", "WRCL d\r\n"
             "bit0 <- F72, F72 <- bit15\r\n"
             "1워드 왼쪽으로 회전\r\n"
             "F72는 최하위비트로, 최상위비트는 F72로"},
    {"DWRCL", "DWRCL d\r\n"
              "bit0 <- F72, F72 <- bit31\r\n"
              "더블워드 왼쪽으로 회전\r\n"
              "F72는 최하위비트로, 최상위비트는 F72로"},
    {"WRCR", "WRCR d\r\n"
             "F72 -> bit15, bit0 -> F72\r\n"
             "1워드 오른쪽으로 회전\r\n"
             "F72는 최상위비트로, 최하위비트는 F72로"},
    {"DWRCR", "DWRCR d\r\n"
              "F72 -> bit31, bit0 -> F72\r\n"
              "더블워드 오른쪽으로 회전\r\n"
              "F72는 최상위비트로, 최하위비트는 F72로"},
    {"WROL", "WROL d\r\n"
             "bit0 <- bit15, bit1 <- bit0\r\n"
             "1워드 왼쪽으로 회전\r\n"
             "최상위비트가 최위비트로 이동"},
    {"DWROL", "DWROL d\r\n"
              "bit0 <- bit31, bit1 <- bit0\r\n"
              "더블워드 왼쪽으로 회전\r\n"
              "최상위비트가 최위비트로 이동"},
    {"WROR", "WROR d\r\n"
             "bit15 -> bit14, bit0 -> bit15\r\n"
             "1워드 오른쪽으로 회전\r\n"
             "최하위비트가 최상위비트로 이동"},
    {"DWROR", "DWROR d\r\n"
              "bit31 -> bit30, bit0 -> bit31\r\n"
              "더블워드 오른쪽으로 회전\r\n"
              "최하위비트가 최상위비트로 이동"},
    {"BSHL", "BSHL d, n\r\n"
             "d 에 저장된 1워드를 n비트만큼 \r\n"
             "왼쪽으로 쉬프트 이동, (n은 1부터 15까지)"},
    {"DBSHL", "DBSHL d, n\r\n"
              "d 에 저장된 더블워드를 n비트만큼 \r\n"
              "왼쪽으로 쉬프트 이동, (n은 1부터 31까지)"},
    {"BSHR", "BSHR d, n\r\n"
             "d 에 저장된 1워드를 n비트만큼 \r\n"
             "오른쪽으로 쉬프트 이동, (n은 1부터 15까지)"},
    {"DBSHR", "DBSHR d, n\r\n"
              "d 에 저장된 더블워드를 n비트 만큼\r\n"
              " 오른쪽으로 쉬프트 이동, (n은 1부터 31까지)"},
    {"WSHL", "WSHL d1, d2\r\n"
             "ex) WSHL D10,D13 \r\n"
             "    D11->D10, D12->D11, D13->D12, 0->D13\r\n"
             "1워드씩 왼쪽으로 이동"},
    {"WSHR", "WSHR d1, d2\r\n"
             "ex) WSHR D10,D13 \r\n"
             "    D12->D13, D11->D12, D10->D11, 0->D10\r\n"
             "1워드씩 오른쪽으로 이동"},
    {"RSTCNT", "RSTCNT counter\r\n"
               "카운터 레지스터에 있는 값과 카운터 릴레이를 모두 클리어"},
    {"SETOUT", "SETOUT 릴레이\r\n"
               "출력을 ON으로하고 ON상태를 유지"},
    {"RSTOUT", "RSTOUT 릴레이\r\n"
               "출력을 OFF으로하고 OFF상태를 유지"},
    {"WINV", "WINV d\r\n"
             "d 에 저장된 1워드를 반전\r\n"
             "예) WINV D0  "},
    {"DWINV", "DWINV d\r\n"
              "d 에 저장된 더블워드를 반전\r\n"
              "예) DWINV D0  "},
    {"WNEG", "WNEG d\r\n"
             "d 에 저장된 1워드를 부호반전(2의 보수로)\r\n"
             "예) WNEG D0  "},
    {"DWNEG", "DWNEG d\r\n"
              "d 에 저장된 더블워드를 부호반전(2의 보수로)\r\n"
              "예) DWNEG D0  "},
    {"LOOP", "LOOP label, numberRegister\r\n"
             "numberRegister 에 저장된 값이 0 이될때까지 label로 점프"},
    {"DEFCON", "DEFCON 상수명,상수\r\n"
               "상수선언 예) DEFCON ANVALUE,100"},
    {"TND", "TND\r\n"
            "조건부 스캔종료"},
    {"WBCD", "WBCD s,d\r\n"
             "s의 바이너리 값을 BCD코드로 변환해서 d 에 저장"},
    {"WBIN", "WBIN s,d\r\n"
             "s의 BCD코드를 바이너리 값으로 변환해서 d 에 저장"},
    {"WBCNT", "WBCNT s,d\r\n"
              "s의 1워드 데이터중 비트1의 숫자를 카운트해서 d 에 저장"},
    {"DWBCNT", "DWBCNT s,d\r\n"
               "s의 더블워드 데이터중 비트1의 숫자를 카운트해서 d 에 저장"},
    {"INTON", "INTON s, d\r\n"
              "1워드 카피 s --> d \r\n"
              "그리고 F40을 1로 셋트, BASIC으로 인터럽 요구"},
};

} // namespace

// Hands out the rows for language flag -1. The captions stay UTF-8 all the way to the menus,
// unlike the tooltips below. Since Hangul has no Latin letter to underline, the access letter
// follows the caption in parentheses, as in (&F) for the file menu. The letters are chosen per
// language and can differ for one item: mnuReset uses t in English and Z here. When adding a row,
// check the letter against the other items of the same menu, as a shared letter no longer picks
// one item directly.
std::span<const MenuCaptionRow> UiTexts::KoreanMenuCaptions() {
    // Rows are found by item name and not by position, so their order need not follow the English
    // table. What matters is that both tables name the same items, because each caption set here
    // is replaced only by an English row for the same item.
    return kKoreanMenuCaptions;
}

// Hands out texts that still need koreanAnsi before they go to the tooltip sink, which expects
// ANSI bytes. Several rows say more than their English counterparts, so neither table is a plain
// translation of the other. The shift rows give the range of n, 1 to 15 for one word and 1 to 31
// for a double word; the KCTU row says that the count survives a power failure; and the step rows
// explain that STEPSET needs the previous step of the group to be on, while STEPOUT keeps just the
// latest step on.
std::span<const DrlistTooltipRow> UiTexts::KoreanDrlistTooltips() {
    // The examples in the rows can be used to check an edit. By the WSHL row, D10 to D13 holding
    // 1, 2, 3, 4 become 2, 3, 4, 0, since left means towards the lower register; WSHR turns the
    // same values into 0, 1, 2, 3. For the rotations, 0x8001 becomes 0x0003 under WROL, where bit
    // 15 re-enters at bit 0. Under WRCL with F72 at 0 it becomes 0x0002 and leaves F72 at 1,
    // because the bit passes through the flag first.
    return kKoreanDrlistTooltips;
}

} // namespace kq
