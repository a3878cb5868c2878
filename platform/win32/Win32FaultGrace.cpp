#include <atomic>
#include <csignal>

#include "platform/win32/WinApi.h"
#include "system/FaultGrace.h"

// Windows' side of the fault grace: an unhandled exception (a fault no one catches, not
// one a driver handles itself) or abort() waits, then goes on as it would have.
namespace sys {
namespace {

std::atomic<int> graceMilliseconds{0};
std::atomic<bool> installed{false};
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
void (*previousAbort)(int) = SIG_DFL;

LONG WINAPI OnFault(EXCEPTION_POINTERS* exception) {
    Sleep(static_cast<DWORD>(graceMilliseconds.load()));
    // The C runtime's own filter ends the process with the fault's code.
    return previousFilter ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int number) {
    Sleep(static_cast<DWORD>(graceMilliseconds.load()));
    std::signal(number, previousAbort);
    std::raise(number);
}

}  // namespace

void ArmFaultGrace(int milliseconds) {
    graceMilliseconds = milliseconds > 0 ? milliseconds : 0;
    if (installed.exchange(true)) return;
    previousFilter = SetUnhandledExceptionFilter(OnFault);
    previousAbort = std::signal(SIGABRT, OnAbort);
}

}  // namespace sys
