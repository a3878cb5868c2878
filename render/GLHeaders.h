#pragma once

// The fixed-function GL and GLU declarations. Windows' <GL/gl.h> wants the calling
// convention and import macros of the Windows headers; defining just those keeps the
// rest of <windows.h> (min, max, near, far...) out of the core.
#if defined(_WIN32)
#ifndef APIENTRY
#define APIENTRY __stdcall
#define QUORVANE_UNDEF_APIENTRY
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#define QUORVANE_UNDEF_WINGDIAPI
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#define QUORVANE_UNDEF_CALLBACK
#endif
#endif

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef QUORVANE_UNDEF_APIENTRY
#undef APIENTRY
#undef QUORVANE_UNDEF_APIENTRY
#endif
#ifdef QUORVANE_UNDEF_WINGDIAPI
#undef WINGDIAPI
#undef QUORVANE_UNDEF_WINGDIAPI
#endif
#ifdef QUORVANE_UNDEF_CALLBACK
#undef CALLBACK
#undef QUORVANE_UNDEF_CALLBACK
#endif
