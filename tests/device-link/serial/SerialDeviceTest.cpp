// The platform's serial device as the link uses it: exclusive use, reopening, and the idle wait
// that a queued request ends at once.
#include "platform/Clock.h"
#include "platform/SerialDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(SerialDevice, PortIsExclusiveWhileOpenAndReopensAfterClose)
{
    CString name;
    auto peer = platform::OpenPseudoTerminal(name);
    ASSERT_TRUE(peer);
    auto first = platform::CreateSerialDevice();
    auto second = platform::CreateSerialDevice();
    ASSERT_TRUE(first->Open(name, 9600, false)) << first->LastError().c_str();
    EXPECT_FALSE(second->Open(name, 9600, false));
    EXPECT_FALSE(second->IsOpen());
    first->Close();
    EXPECT_TRUE(second->Open(name, 9600, false)) << second->LastError().c_str();

    EXPECT_FALSE(first->Open("/dev/does-not-exist-vimco", 9600, false));
    EXPECT_FALSE(first->LastError().IsEmpty());
    EXPECT_FALSE(first->Open(name, 12345, false)); // no such line rate
}

TEST(SerialDevice, IdleWaitEndsWhenTheProgramsQueuesChange)
{
    CString name;
    auto peer = platform::OpenPseudoTerminal(name);
    auto port = platform::CreateSerialDevice();
    ASSERT_TRUE(port->Open(name, 9600, false));
    platform::SerialDevice* raw = port.get();
    const int listener = platform::AddNotifyListener([raw] { raw->Wake(); });

    std::thread notifier([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::CurrentClock().Notify(); // what the message queue does when a request arrives
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port->WaitInput(10000)); // woken, but no input
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    notifier.join();

    platform::RemoveNotifyListener(listener);
    std::atomic<int> calls{0};
    const int counting = platform::AddNotifyListener([&] { ++calls; });
    platform::CurrentClock().Notify();
    platform::RemoveNotifyListener(counting);
    platform::CurrentClock().Notify();
    EXPECT_EQ(calls.load(), 1);

    const BYTE byte = 0x55;
    ASSERT_EQ(peer->Write(&byte, 1, 1000), 1);
    EXPECT_TRUE(port->WaitInput(5000));
    EXPECT_EQ(port->InputWaiting(), 1);
}
