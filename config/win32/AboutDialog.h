#pragma once

#include <windows.h>

// The about box (template 100): one picture under a small caption bar, no controls, no
// logic. Modal to its owner.
class AboutDialog {
public:
    static constexpr int kTemplateId = 100;

    // Runs the box modally over `owner`; returns when it is closed.
    static void DoModal(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
