// Loading resources by id: strings, bitmaps, icons, cursors and dialog templates, one id space per
// resource type. Resources live in modules; the modules form a chain searched front to back, so
// a language library put in front of the program's own module replaces the texts and pictures it
// carries and leaves the rest to the program's module.
#pragma once

#include "platform/CString.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/res/ResourceTable.h"

struct ResourceModule;
using HINSTANCE = ResourceModule*;
using HMODULE = ResourceModule*;

// Resource types (the values of the original's RT_* constants).
using LPCTSTR_RT = unsigned;
constexpr unsigned RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5,
                   RT_STRING = 6, RT_GROUP_CURSOR = 12, RT_GROUP_ICON = 14;

inline constexpr unsigned MAKEINTRESOURCE(unsigned id) { return id & 0xFFFF; }

// The program's module (its tables compiled from resources/*.rc).
HINSTANCE AfxGetInstanceHandle();
// The module searched first (the program's, unless a language library was set).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
// The first module of the chain that has the resource, else the resource handle.
HINSTANCE AfxFindResourceHandle(unsigned id, unsigned type);

// A module made from generated tables, or empty for tests to fill. The chain does not own it.
HINSTANCE CreateResourceModule(const RcTables* tables, const char* name);
void DestroyResourceModule(HINSTANCE module);
void AddResourceString(HINSTANCE module, unsigned id, const CString& text);
void AddResourceBitmap(HINSTANCE module, unsigned id, const QImage& image);
// Puts a module in front of the chain / takes it out again.
void PushResourceModule(HINSTANCE module);
void RemoveResourceModule(HINSTANCE module);
BOOL HasResource(HINSTANCE module, unsigned id, unsigned type);

// Text of a string id from a module (the chain when module is null): its length, 0 (and an empty
// buffer) when the id is unknown. The CString form gives an empty text for an unknown id.
int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferSize);
CString LoadStringText(UINT id);
BOOL LoadStringInto(CString& out, UINT id);

// A new bitmap handle (owned by the caller) from a module (the chain when module is null).
HBITMAP LoadBitmap(HINSTANCE module, UINT id);
// Shared icon and cursor handles (never deleted). Null module and a standard id (IDC_ARROW ...)
// give the standard cursor.
HICON LoadIcon(HINSTANCE module, UINT id);
HCURSOR LoadCursor(HINSTANCE module, UINT id);
constexpr UINT IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
               IDC_UPARROW = 32516, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644,
               IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649,
               IDC_APPSTARTING = 32650;
// Standard icons (null module): the application icon and the system logo, drawn by the platform.
constexpr UINT IDI_APPLICATION = 32512, IDI_WINLOGO = 32517;

// Registers the dialog templates of generated tables with the dialog table (FindDialogTemplate).
void RegisterDialogTemplates(const RcTables& tables);

// Makes sure the program's module is in the chain, its dialog templates are registered and
// CString's string-id lookup goes to the chain. Every loader calls it; calling it again is free.
void EnsureProgramResources();
