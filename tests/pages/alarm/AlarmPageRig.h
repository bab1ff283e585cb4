// The Tarn dome online for its alarm pages: the Tarn rig of the binding tests (the real RS-232
// transport against the simulated Tarn dome on the paced clock) with the pages' session, the
// program's strings, the dome's events dispatched to the session as the main dialog does, and the
// online block's alarm-rule states attached to the adapter.
#pragma once

#include "tests/support/TestServices.h"
#include "binding/tarn/TarnBinding.h"
#include "pages/PageServices.h"
#include "pages/engine/SettingsPage.h"
#include "platform/res/Resources.h"
#include "platform/win/Window.h"
#include "platform/win/WindowLayerHooks.h"
#include "tests/binding/tarn/TarnDomeRig.h"
#include "tests/pages/fixed/PageRig.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/ModelDatabase.h"

#include <QCoreApplication>

#include <functional>
#include <string>

namespace alarmrig {

inline bool programStrings(UINT id, CString& out) { return LoadStringInto(out, id) != FALSE; }
inline void failOnMissingControl(const char* pageClass, UINT id) { ADD_FAILURE() << pageClass << " binds missing control " << id; }

// The rig's stand-in main window gets the application thread's messages as the rig routes them;
// every real window's posted messages (the pages' timers) go through the window layer.
inline DWORD routeThread(void* hwnd)
{
    return hwnd == &tarnrig::g_mainWindow ? tarnrig::g_appThread : WindowLayerThread(hwnd);
}
inline LRESULT routeDispatch(const MSG& msg) { return msg.hwnd == &tarnrig::g_mainWindow ? 0 : WindowLayerDispatch(msg); }

class TarnOnline : public tarnrig::TarnDomeRig
{
protected:
    void SetUp() override
    {
        SetStringTableLookup(programStrings);
        SetMissingControlHandler(failOnMissingControl);
        tarnrig::TarnDomeRig::SetUp();
        SetWindowMessageHooks(routeThread, routeDispatch);
        host.session = &session;
        session.SetCurrentViewOnline(true);
        AttachTarnAlarmRuleStates(image);
    }

    void TearDown() override
    {
        host.session = nullptr;
        tarnrig::TarnDomeRig::TearDown();
        SetWindowMessageHooks(WindowLayerThread, WindowLayerDispatch);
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

    // Puts alarm-rule rows into the connected dome's model table (SQL INSERTs into TDome, replacing
    // the alarm-rule rows put there before) and binds it anew, as a connection does.
    void UseAlarmRows(const char* rows)
    {
        std::string sql = "DELETE FROM TDome WHERE ConfigName LIKE 'AlarmRule%';";
        sql += rows;
        std::string error;
        EXPECT_TRUE(testsupport::RunModelSql(CString(dir.path() + "/models.db"), sql, &error)) << error;
        session.FindModel(true);
    }

    pagerig::Host host;
};

} // namespace alarmrig
