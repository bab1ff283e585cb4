// The Tarn pages' rigs. Offline: the device side without device, a Tarn configuration in view (the
// model's rows in table TCam). Online: the real RS-232 transport thread through a pseudo-terminal
// to the simulated Tarn dome (tarnrig::TarnDomeRig, paced clock), its session in the online view
// and the pages' session.
#pragma once

#include "pages/engine/SettingsPage.h"
#include "pages/PageServices.h"
#include "platform/res/Resources.h"
#include "tests/binding/tarn/TarnDomeRig.h"
#include "tests/pages/fixed/PageControls.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/support/ModelDatabase.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnpagerig {

inline bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
inline void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

// The report markup a page writes, with or without the group headings.
inline std::string Report(CSettingsPage& page, bool headings = true)
{
    CKLTRichViewWnd view;
    page.WriteReport(pagerig::MakeContext(view, headings));
    return pagerig::Markup(view);
}

// A Tarn configuration offline: model `model` of the device type's product, its rows in TCam.
class OfflineTarn : public pagerig::OfflineRig
{
protected:
    void SetUp() override
    {
        OfflineRig::SetUp();
        Use(3, "Tn_26DN", "");
    }
    void Use(int deviceType, const char* model, const char* rows, int videoType = 1)
    {
        static const char* const kProducts[] = {"Tarn", "Tarn Lumo", "HolmZ41", "Fenn", "HolmZ17", "HolmZ41 Tessel"};
        std::string sql;
        for (const char* product : kProducts)
            sql += std::string("INSERT INTO Model VALUES ('t', '") + product + "', '" + model + "', '', 'TCam', 0, 1);";
        UseModelRows((sql + rows).c_str());
        SetOffline(deviceType, model, videoType);
    }
    TARN_SETTINGS_STRUCT& block() { return image.SettingsArea(false).Tarn; }
    BYTE* select() { return image.SelectFlags(false); }
};

// The simulated Tarn dome online with the model database of tarnrig (a dome Tn_26DN whose table
// switches "Sharpness" off, a fixed camera Tn_500_FIXED_DN).
class OnlineTarn : public tarnrig::TarnDomeRig
{
protected:
    void SetUp() override
    {
        TarnDomeRig::SetUp();
        SetStringTableLookup(programStrings);
        SetMissingControlHandler(failOnMissingControl);
        host.session = &session;
        session.SetCurrentViewOnline(true);
    }
    void TearDown() override
    {
        host.session = nullptr;
        SetMissingControlHandler(nullptr);
        TarnDomeRig::TearDown();
    }
    // Status lines that hold a text, posted so far (kept).
    int LinesWith(const char* text)
    {
        Pump();
        int n = 0;
        for (const CString& l : lines)
            n += l.str().find(text) != std::string::npos;
        return n;
    }
    // A read of a register the dome answers after everything sent before it: the line is quiet
    // once it returns.
    void Settle()
    {
        int ignored = 0;
        adapter.ReadRegister(0x002, 0x20, &ignored);
    }
    // The word writes (type 2) the dome executed on a register of a group.
    std::vector<int> WritesTo(int group, int reg) const
    {
        std::vector<int> out;
        for (const auto& r : RequestsTo(group, reg))
            if (r.message.size() >= 5 && r.message[2] == 0x02)
                out.push_back(int(std::int16_t((r.message[3] << 8) | r.message[4])));
        return out;
    }

    pagerig::Host host;
};

} // namespace tarnpagerig
