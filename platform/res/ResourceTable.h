// The plain tables that the resource compiler generates from the resource scripts: constant data
// only, so a generated file needs nothing but this header. The resource layer turns them into
// a module of the resource chain (platform/res/Resources.h).
#pragma once

struct RcString
{
    unsigned id;
    const char* text; // UTF-8
};

struct RcControl
{
    const char* className;
    const char* text;
    int id;
    unsigned style;
    unsigned exStyle;
    int x, y, cx, cy;
};

struct RcDialog
{
    unsigned id;
    unsigned style;
    unsigned exStyle;
    int x, y, cx, cy;
    const char* caption;
    const char* fontName; // null: no FONT statement
    int fontPointSize;
    int fontWeight;
    int fontItalic;
    const char* menu;
    const char* windowClass;
    const RcControl* controls;
    int controlCount;
};

// A bitmap, icon or cursor: the file's bytes, embedded.
struct RcFile
{
    unsigned id;
    const char* fileName;
    const unsigned char* data;
    unsigned size;
};

struct RcTables
{
    const RcString* strings;
    int stringCount;
    const RcDialog* dialogs;
    int dialogCount;
    const RcFile* bitmaps;
    int bitmapCount;
    const RcFile* icons;
    int iconCount;
    const RcFile* cursors;
    int cursorCount;
};

// The program's own tables (generated into the resources target).
const RcTables& VimcoProgramResources();
