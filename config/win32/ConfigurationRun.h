#pragma once

#include <windows.h>

#include "system/ProfileStore.h"

// The configuration mode: the dialog over the stored settings, modal to `parent` (null,
// or a handle that names no window: a window of its own), saving after OK only.
// Returns the dialog's result: IDOK, IDCANCEL, or -1 when it could not open.
INT_PTR RunConfigurationDialog(sys::ProfileStore& store, HWND parent);
