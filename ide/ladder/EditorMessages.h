// The ladder editor's message texts (UTF-8 literals; the editor hands them on in the ANSI code page).
#pragma once

namespace kq::ladder::EditorMessages {

inline constexpr const char* kCantPut = "Can't put this position.";
inline constexpr const char* kCantUse = "Can't use this position.";
inline constexpr const char* kNoUndo = "There is no information for Undo";
inline constexpr const char* kBlockFirstEnglish = "Block Select First !!!";
inline constexpr const char* kBlockFirstKorean = "먼저 블록선택을 하세요!";
// Rows never leave the grid: a command that would push a used row past the last one, or write a
// block below it, is refused.
inline constexpr const char* kPastLastRowEnglish = "Can't do this: rungs would pass the last row 5500.";
inline constexpr const char* kPastLastRowKorean = "마지막 행(5500)을 넘어가므로 실행할 수 없습니다.";
inline constexpr const char* kRungBufferFullEnglish = "The rung buffer is full.";
inline constexpr const char* kRungBufferFullKorean = "Rung 버퍼가 가득 찼습니다.";
inline constexpr const char* kSearchTitle = " Error !";

} // namespace kq::ladder::EditorMessages
