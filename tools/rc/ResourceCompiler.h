// The resource compiler: reads resource scripts in the Windows resource-script syntax (the subset
// this program uses) and writes C++ tables for platform/res/ResourceTable.h.
//
// Accepted: the preprocessor lines #include (of headers with #define ids, or of other scripts),
// #define, #undef, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma (ignored); DIALOG and DIALOGEX with
// STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS, LANGUAGE, CHARACTERISTICS and VERSION; the control
// statements CONTROL, LTEXT, RTEXT, CTEXT, PUSHBUTTON, DEFPUSHBUTTON, PUSHBOX, CHECKBOX,
// AUTOCHECKBOX, STATE3, AUTO3STATE, RADIOBUTTON, AUTORADIOBUTTON, GROUPBOX, EDITTEXT, COMBOBOX,
// LISTBOX, SCROLLBAR, ICON; STRINGTABLE; BITMAP, ICON and CURSOR file references; LANGUAGE.
// MENU, ACCELERATORS, VERSIONINFO, TEXTINCLUDE, DESIGNINFO, TOOLBAR, DLGINIT and AFX_DIALOG_LAYOUT
// blocks are skipped.
// Anything else stops with "file:line: error: reason".
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Error : std::runtime_error
{
    Error(const std::string& file, int line, const std::string& reason)
        : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + reason)
    {
    }
};

struct Control
{
    std::string className, text;
    int id = -1;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string symbol; // the id as written, when the script names it with a #define (IDC_...)
    int line = 0;
};

struct Dialog
{
    unsigned id = 0;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, menu, windowClass;
    bool hasFont = false;
    std::string fontName;
    int fontPointSize = 8, fontWeight = 400, fontItalic = 0;
    std::vector<Control> controls;
    std::string file;
    int line = 0;
    std::string symbol; // the id as written, when the script names it (IDD_...)
};

struct FileResource
{
    unsigned id = 0;
    std::string path; // resolved
    std::string name; // as written
    std::vector<unsigned char> data;
    std::string symbol; // the id as written, when the script names it
};

// Where a script names a string id with a symbol.
struct SymbolUse
{
    std::string symbol;
    std::string file;
    int line = 0;
};

struct Resources
{
    std::map<unsigned, std::string> strings;
    std::map<unsigned, SymbolUse> stringSymbols; // the string ids written as a #define'd symbol
    std::map<unsigned, Dialog> dialogs;
    std::map<unsigned, FileResource> bitmaps, icons, cursors;
    std::vector<std::string> dependencies; // every file read
};

// Compiles the scripts (in order, one id space per type over all of them). Throws Error.
Resources Compile(const std::vector<std::string>& scripts, const std::vector<std::string>& includeDirs);
// Compiles script text held in memory (for tests); file names are resolved against baseDir.
Resources CompileText(const std::string& text, const std::string& name, const std::string& baseDir,
                      const std::vector<std::string>& includeDirs = {});
// The C++ source of the tables, with the given function name.
std::string GenerateCpp(const Resources& resources, const std::string& functionName);
// A name for the id of each dialog, bitmap, icon and cursor: the symbol the script writes for it,
// or else IDD_, IDB_, IDI_ or IDC_, then the stem of the file that holds it (the script for a
// dialog, the picture for the others) in upper case with '_' between words, then its number
// (IDD_PLATFORM_PAGES_422, IDB_CHECK_ON_140). Control ids and string ids are named only where the
// script writes a #define'd symbol for them (IDC_ALC_LEVEL, IDS_SELECT); one control symbol may
// stand in many dialogs. Throws Error when one name would stand for two ids (with the file and line
// of the second, for control and string symbols) or two ids of other kinds would get one name.
struct ResourceName
{
    std::string kind; // "dialog", "bitmap", "icon", "cursor", "control", "string"
    unsigned id = 0;
    std::string name;
};
std::vector<ResourceName> ResourceNames(const Resources& resources);
std::string UpperSnake(const std::string& word);
// The C++ header of those names.
std::string GenerateHeader(const Resources& resources);

} // namespace rc
