/*
 * Shows the about box and keeps its picture alive for as long as the window stands. DialogProc
 * stores the bitmap handle in the dialog's own user slot, so no object is needed between messages.
 */
#include "config/win32/AboutDialog.h"

#include "config/win32/DibBitmap.h"
#include "resources/ResourceIds.h"

void AboutDialog::DoModal(HWND owner) {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTemplateId), owner, DialogProc, 0);
}

INT_PTR CALLBACK AboutDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // The template's picture has no id of its own: it is the only child.
            HWND picture = GetWindow(hwnd, GW_CHILD);
            if (HBITMAP bitmap = LoadDibBitmap(res::kAboutPicture)) {
                // The slot stays zero when the picture could not be loaded, and WM_NCDESTROY then
                // has nothing to delete.
                SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(bitmap));
                SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        // The children are already destroyed here, so the picture control no longer uses the
        // bitmap.
        case WM_NCDESTROY:
            if (auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(hwnd, DWLP_USER)))
                DeleteObject(bitmap);
            return FALSE;
        default:
            return FALSE;
    }
}
