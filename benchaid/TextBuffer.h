// Copying a text into a caller's byte buffer without ever writing past the size it declares.
#pragma once

#include <cstddef>
#include <string>

namespace kq {

// The room the IDE gives the texts it fetches from this library: 1999 bytes and the NUL.
inline constexpr std::size_t kBnhTextBufferSize = 2000;

// Copies as much of the text as fits with its NUL into buffer[0..size); a text cut short ends on
// a whole character of the code page in force, never on half of a double-byte one. A null buffer
// or a size of 0 takes nothing. Returns the number of text bytes written.
std::size_t CopyTextToBuffer(const std::string& text, char* buffer, std::size_t size);

} // namespace kq
