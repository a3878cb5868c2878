#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Compares one command-line argument with a one-letter switch: one optional leading
// "-" or "/" is skipped; anything starting with c (either case) then matches every key.
bool MatchSwitch(std::string_view argument, std::string_view key);

// Host: inside a screen-saver host's window (--root, --window-id); chosen by the host
// conventions, never by the first argument.
enum class RunMode { Configuration, Preview, FullScreen, Host, None };

// The mode the first argument selects (no argument: configuration).
RunMode ChooseRunMode(int argc, const char* const* argv);

// A host window id as X11 tools print it: decimal, or hexadecimal with 0x. Nothing for
// text that is not a whole number, or for 0.
std::optional<uint32_t> ParseWindowId(std::string_view text);

// A Win32 window handle as screen-saver hosts print it: decimal, also negative (a handle
// printed signed), or hexadecimal with 0x; handles carry 32 significant bits. Nothing for
// text that is not a whole number, or for 0.
std::optional<uint32_t> ParseWindowHandle(std::string_view text);

// The window a configuration run belongs to: the handle after "c:" in "/c:1234", the
// form Windows uses. Nothing when the first argument names none.
std::optional<uint32_t> ConfigurationOwner(int argc, const char* const* argv);
