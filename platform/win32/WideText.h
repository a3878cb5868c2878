#pragma once

#include <string>
#include <string_view>

// The core speaks UTF-8; Win32's wide functions speak UTF-16. Invalid input becomes
// U+FFFD, never an error.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// The system's words for a Win32 error code, without the line break they end with.
std::string SystemMessage(unsigned long error);
