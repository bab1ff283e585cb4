// The Tarn dome online for its alarm pages: the Tarn rig of the binding tests (the real RS-232
// transport against the simulated Tarn dome on the paced clock) with the pages' session, the
// program's strings, the dome's events dispatched to the session as the main dialog does, and the
// online block's alarm-rule states attached to the adapter.
#pragma once

#include "app/ZentaQVApp.h"
#include "binding/tarn/TarnBinding.h"
#include "pages/PageServices.h"
#include "pages/engine/SettingsPage.h"
#include "platform/res/Resources.h"
#include "tests/binding/tarn/TarnDomeRig.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/support/PumpUntil.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace alarmrig {

inline bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
inline void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

class TarnOnline : public tarnrig::TarnDomeRig
{
protected:
    void SetUp() override
    {
        SetStringTableLookup(programStrings);
        SetMissingControlHandler(failOnMissingControl);
        tarnrig::TarnDomeRig::SetUp();
        SetPageSession(&session);
        session.m_bCurrentView = true;
        AttachTarnAlarmRuleStates(image);
    }

    void TearDown() override
    {
        SetPageSession(nullptr);
        tarnrig::TarnDomeRig::TearDown();
    }

    // The application thread as the program runs it: Qt's events (the pages' timers), posted
    // messages, and the dome's events handed to the session.
    void PumpAll()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG msg;
        while (PeekMessage(&msg, PM_REMOVE)) {
            if (msg.message == WM_APP_DEVICE_EVENTS)
                session.DispatchDeviceEvents();
            else if (msg.hwnd && msg.hwnd != &tarnrig::g_mainWindow)
                ::DispatchMessage(&msg);
            else if (!msg.hwnd)
                app.DispatchThreadMessage(msg);
        }
    }

    bool WaitPumping(const std::function<bool()>& pred) { return testsupport::PumpUntil([this] { PumpAll(); }, pred); }

    // The word the dome holds in a register of the alarm group.
    int AlarmWord(int reg) const { return dome.Value(0xA0, reg) & 0xFFFF; }
    // The writes (type 2) the dome executed in the alarm group.
    int AlarmWrites() const
    {
        int n = 0;
        for (const auto& r : device.Executed())
            n += r.group == 0xA0 && r.message.size() >= 3 && r.message[2] == 0x02;
        return n;
    }

    // Binds a model table of its own to the connected dome: rows are (ConfigName, State).
    void UseModelTable(const char* rows)
    {
        std::string sql = R"(
CREATE TABLE Model (Name TEXT, Product TEXT, Model TEXT, Firmware TEXT, TableName TEXT, Type INTEGER, Visible INTEGER);
INSERT INTO Model VALUES ('dome', 'Tarn', 'Tn_26DN', '', 'TAlarm', 0, 1);
CREATE TABLE TAlarm (ConfigName TEXT, DefaultValue INTEGER, State INTEGER, MaximumValue INTEGER, MinimumValue INTEGER);
)";
        sql += rows;
        // A new file each time: the session opens it anew.
        modelDirs.push_back(std::make_unique<QTemporaryDir>());
        session.SetDatabasePath(testsupport::WriteModelDatabase(*modelDirs.back(), sql.c_str()));
        session.FindModel(true);
    }

    std::vector<std::unique_ptr<QTemporaryDir>> modelDirs;
    pagerig::Host host;
};

} // namespace alarmrig
