/*
 * Exercises the application object on its own: status lines posted as thread messages wait in a
 * list until a sink is set, and the reported baud rate depends on whether a firmware transfer
 * runs.
 */
#include "app/ZentaQVApp.h"
#include "device-link/Connection.h"

#include <gtest/gtest.h>

TEST(AppObject, StatusTextsWaitInABoundedListUntilTheMainDialogExists)
{
    CZentaQVApp app;
    for (int i = 0; i < 55; ++i) {
        CString s;
        s.Format("line %d", i);
        PostStatusLine(s);
    }
    MSG msg;
    while (PeekMessage(&msg, PM_REMOVE))
        app.DispatchThreadMessage(msg);
    const auto pending = app.PendingStatusLines();
    ASSERT_EQ(pending.size(), 50u);
    EXPECT_EQ(pending.front(), CString("line 54 ")); // newest first, one blank appended
    EXPECT_EQ(pending.back(), CString("line 5 "));

    std::vector<CString> shown;
    app.SetStatusSink([&](const CString& line) { shown.push_back(line); });
    PostStatusLine("after");
    while (PeekMessage(&msg, PM_REMOVE))
        app.DispatchThreadMessage(msg);
    // Setting the sink replays none of the waiting lines.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CString("after "));
}

TEST(AppObject, BaudRateIsFixedWhileAFirmwareTransferRuns)
{
    CZentaQVApp app;
    CConnection connection;
    app.AttachDeviceSide(nullptr, nullptr, &connection);
    app.SetBaudRate(9600);
    EXPECT_EQ(app.GetBaudRate(), 9600);
    connection.SetFirmwareTransferActive(true);
    EXPECT_EQ(app.GetBaudRate(), 57600);
    // The transfer overrides only the reported rate; the chosen one survives it.
    EXPECT_EQ(connection.ChosenBaudRate(), 9600);
    connection.SetFirmwareTransferActive(false);
    EXPECT_EQ(app.GetBaudRate(), 9600);
    app.DetachDeviceSide(nullptr);
    EXPECT_EQ(app.GetRs485Wires(), 1);
    EXPECT_EQ(theApp(), &app);
}
