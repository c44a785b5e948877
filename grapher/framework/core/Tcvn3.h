// The TCVN3 (VN3) code table: ASCII plus the 74 Vietnamese letters it holds
// in bytes 0xA1..0xFE (lower-case letters with every tone mark, and the seven
// capitals without one: Ă Â Ê Ô Ơ Ư Đ). Plain C++, also built into the host
// tool that converts form resources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// The TCVN3 byte of a code point; false when TCVN3 has none.
bool CodePointToTcvn3(char32_t cp, unsigned char& byte);
// The code point of a TCVN3 byte; U+FFFD for a byte the table leaves empty.
char32_t Tcvn3ToCodePoint(unsigned char byte);

struct TTcvn3Error {
  size_t Offset = 0;       // byte offset of the refused character in the input
  char32_t CodePoint = 0;  // 0 for malformed UTF-8
};

// Converts UTF-8 to TCVN3; false (with the place) on malformed UTF-8 or on a
// character TCVN3 cannot encode.
bool Utf8ToTcvn3(std::string_view utf8, std::string& out, TTcvn3Error* error = nullptr);
std::string Tcvn3ToUtf8(std::string_view tcvn3);

// The system's edit control reads byte 0xAD, TCVN3's "ư", as the soft hyphen
// of code page 1252 and hides it. Inside an edit window the letter travels as
// kTcvn3EditU, a byte TCVN3 leaves empty ("ð" in code page 1252), which the
// screen font draws as "ư" too.
constexpr unsigned char kTcvn3U = 0xAD;
constexpr unsigned char kTcvn3EditU = 0xF0;
// Turns "ư" into the edit window's byte in place, and back.
void Tcvn3ToEditWindow(char* text, size_t length);
void EditWindowToTcvn3(char* text, size_t length);

}  // namespace kx
