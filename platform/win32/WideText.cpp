/*
 * Converts text between UTF-8 and UTF-16 and words system error codes. Widen and Narrow each call
 * the Windows converter twice, first to measure and then to fill a string of that size, and return
 * an empty string when measuring fails.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

std::wstring Widen(std::string_view utf8) {
    // The converter treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // With an explicit length no terminator is needed or counted.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (count <= 0) return {};
    std::wstring out(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), count);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int count =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::string out(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), count, nullptr, nullptr);
    return out;
}

std::string SystemMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    // Windows allocates the text and stores its address in buffer, hence the cast and LocalFree.
    // Ignoring inserts leaves marks such as %1 in place, as there are no arguments for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    if (buffer) LocalFree(buffer);
    // System messages end in a line break, which would split the caller's sentence.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // A code without a message still gives text, such as "error 5".
    if (text.empty()) return "error " + std::to_string(error);
    return Narrow(text);
}
