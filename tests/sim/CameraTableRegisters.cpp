/*
 * Turns the camera settings table into register table entries. The macro below makes each row a
 * call of the Adder method named by the row's shape, with the row's group and register. The
 * methods loop over modes, areas, masks, edges or corners as their shape needs, and all end in
 * word() or text(), which do the writing. A shape that the settings table uses must therefore
 * exist here as a method of the same name, or the expansion does not compile.
 */
#include "CameraTableRegisters.h"

#include "adapters/CameraRegisters.h"

namespace sim {

namespace {

struct Adder
{
    RegisterTable& table;
    int modes;
    int areas;
    int masks;

    void word(int group, int reg, int mode = RegisterTable::kAnyMode)
    {
        table.Set(group, reg, RegisterValue::FromWord(0), mode);
    }
    void text(int group, int reg, int mode = RegisterTable::kAnyMode)
    {
        table.Set(group, reg, RegisterValue::FromText(""), mode);
    }
    // count registers from reg on, in every mode.
    template <class F> void perMode(F f)
    {
        for (int mode = 0; mode < modes; ++mode)
            f(mode);
    }

    void Mode(int group, int reg) { perMode([&](int m) { word(group, reg, m); }); }
    void Common(int group, int reg) { word(group, reg); }
    void ModeText(int group, int reg) { perMode([&](int m) { text(group, reg, m); }); }
    void Text(int group, int reg) { text(group, reg); }
    void Area(int group, int reg)
    {
        perMode([&](int m) {
            for (int edge = 0; edge < 4; ++edge)
                word(group, reg + edge, m);
        });
    }
    // Areas lie 16 registers apart: with 3 areas, reg 0x100 sets 0x100, 0x110 and 0x120 in each
    // mode.
    void AreaValue(int group, int reg)
    {
        perMode([&](int m) {
            for (int area = 0; area < areas; ++area)
                word(group, reg + 16 * area, m);
        });
    }
    // The four edges follow each other inside the area's block of 16, so area 1, edge 3 of reg
    // 0x100 is 0x113.
    void AreaRect(int group, int reg)
    {
        perMode([&](int m) {
            for (int area = 0; area < areas; ++area)
                for (int edge = 0; edge < 4; ++edge)
                    word(group, reg + 16 * area + edge, m);
        });
    }
    void AreaText(int group, int reg)
    {
        perMode([&](int m) {
            for (int area = 0; area < areas; ++area)
                text(group, reg + 16 * area, m);
        });
    }
    // Mask registers are set once for any mode, unlike the area ones.
    void MaskValue(int group, int reg)
    {
        for (int mask = 0; mask < masks; ++mask)
            word(group, reg + 16 * mask);
    }
    void MaskOutline(int group, int reg)
    {
        for (int mask = 0; mask < masks; ++mask)
            for (int corner = 0; corner < 8; ++corner)
                word(group, reg + 16 * mask + corner);
    }
    // These names exist for the table rows only: GetOnly and SetOnly put no limit on reading or
    // writing here.
    void ModeNoIndex(int group, int reg) { Mode(group, reg); }
    void Command(int group, int reg) { Common(group, reg); }
    void GetOnly(int group, int reg) { Common(group, reg); }
    void SetOnly(int group, int reg) { Common(group, reg); }
    void Register(int group, int reg) { Common(group, reg); }
};

} // namespace

void AddCameraTableRegisters(RegisterTable& table, int modes, int areas, int masks)
{
    Adder add{table, modes, areas, masks};
#define VIMCO_SIM_CAMERA_ROW(Stem, field, key, caption, shape, group, reg, ...) add.shape(group, reg);
    VIMCO_CAMERA_SETTINGS(VIMCO_SIM_CAMERA_ROW)
#undef VIMCO_SIM_CAMERA_ROW
}

} // namespace sim
