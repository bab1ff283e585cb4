// The TCP transport thread against a loopback peer playing the server. Each test listens on its
// own loopback address (127.0.0.x), since the port is fixed and tests run in parallel.
#include "tests/support/TestServices.h"
#include "device-link/MessageQueue.h"
#include "device-link/ZentaThreadTCPIP.h"
#include "platform/Profile.h"
#include "platform/TcpSocket.h"
#include "tests/support/PumpUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Bytes = std::vector<BYTE>;

// The test's own thread plays both the server and the application's message loop, while the
// transport runs on a thread of its own. The members it uses outlive it, because TearDown ends the
// thread before they are destroyed.
class TcpTransport : public ::testing::Test
{
protected:
    // Stores the address the thread will connect to and then listens there. Tests that need the
    // server from the beginning call this before StartThread. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void Listen(const char* address)
    {
        platform::WriteProfileString("Init", "ServerIP", address);
        server = platform::CreateTcpListener();
        ASSERT_TRUE(server->Listen(address, CZentaThreadTCPIP::kServerPort)) << address;
    }

    void StartThread()
    {
        thread = new CZentaThreadTCPIP(app.Services(), &queue);
        // Without this the thread object would delete itself when it ends, and TearDown could
        // neither wait on its handle nor delete it.
        thread->m_bAutoDelete = FALSE;
        // The probe captures the fixture and reads the thread pointer, so TearDown has to replace
        // it before the thread object goes away.
        queue.SetLinkProbe([this] { return thread && thread->IsConnected(); });
        ASSERT_TRUE(thread->CreateThread());
    }

    void TearDown() override
    {
        if (thread) {
            // The order matters: ask the thread to stop, wait until it has ended, detach the
            // probe, and only then delete the object. Without the flag the endless wait would not
            // return.
            thread->m_bStop = true;
            WaitForSingleObject(thread->m_hThread, INFINITE);
            queue.SetLinkProbe([] { return false; });
            delete thread;
            thread = nullptr;
        }
    }

    // Reads exactly n bytes from the peer's side (real time, at most a minute).
    static bool ReadPeer(platform::TcpSocket& socket, Bytes& out, int n)
    {
        out.clear();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
        // Waits in slices of 50 ms so that the deadline is looked at again even when nothing
        // arrives.
        while (int(out.size()) < n && std::chrono::steady_clock::now() < end) {
            if (socket.WaitReadable(50) <= 0)
                continue;
            BYTE buffer[512];
            // Asks for no more than is still missing, so the bytes of a following frame stay in
            // the socket for the next call.
            const int got = socket.Receive(buffer, std::min(n - int(out.size()), int(sizeof buffer)));
            // Zero means that the other side has closed and a negative value is an error; either
            // way the missing bytes will not come.
            if (got <= 0)
                return false;
            out.insert(out.end(), buffer, buffer + got);
        }
        return int(out.size()) == n;
    }

    static void WritePeer(platform::TcpSocket& socket, const Bytes& bytes)
    {
        int done = 0;
        // Send may take only part of the bytes, so the loop goes on from where it stopped.
        while (done < int(bytes.size())) {
            ASSERT_GT(socket.WaitWritable(1000), 0);
            const int n = socket.Send(bytes.data() + done, int(bytes.size()) - done);
            ASSERT_GT(n, 0);
            done += n;
        }
    }

    // Runs the message loop of the test's thread until pred holds or the time is up. Event notices
    // are counted and everything else goes to the application, so eventNotices grows only while a
    // WaitFor is running.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 5000)
    {
        return testsupport::PumpUntil([this] {
            MSG msg;
            while (PeekMessage(&msg, PM_REMOVE)) {
                if (msg.message == WM_APP_DEVICE_EVENTS)
                    ++eventNotices;
                else
                    app.DispatchThreadMessage(msg);
            }
        }, pred, timeoutMs);
    }

    testsupport::CTestServices app;
    CMessageQueue queue{app.Services()};
    std::unique_ptr<platform::TcpListener> server;
    // A plain pointer that TearDown deletes; null until StartThread, which is why the probe tests
    // it first.
    CZentaThreadTCPIP* thread = nullptr;
    int eventNotices = 0;
};

} // namespace

TEST(TcpFrame, AMessageOf300BytesGoesOutWithItsLengthAndGroupLowByteFirst)
{
    Bytes message(300, 0x5A);
    const Bytes frame = CZentaThreadTCPIP::BuildFrame(0x40, message.data(), 300);
    // Six header bytes and 300 of message. The length 300 is 0x012C and goes out as 2C 01, group
    // 0x40 as 40 00, and two zero bytes complete the header.
    ASSERT_EQ(frame.size(), 306u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 6), (Bytes{0x2C, 0x01, 0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Bytes(frame.begin() + 6, frame.end()), message);
}

TEST_F(TcpTransport, ALoopbackPeerExchangesRegisterMessagesWithTheThread)
{
    Listen("127.0.0.71");
    StartThread();
    std::unique_ptr<platform::TcpSocket> peer = server->Accept(5000);
    ASSERT_TRUE(peer);
    // Accept can return before the thread has noted its own side as connected, so this is waited
    // for separately.
    ASSERT_TRUE(WaitFor([&] { return thread->IsConnected(); }));

    // A request of the queue reaches the peer as one frame.
    const Bytes read = {0x01, 0x00, 0x01};
    CReplyPairing::Ticket ticket = 0;
    // Sends from a second thread while this one reads the peer's end. The join below must come
    // before ticket is used, because the sender writes to it.
    std::thread sender([&] { EXPECT_TRUE(queue.Send(0x20, read.data(), 3, false, &ticket)); });
    Bytes got;
    ASSERT_TRUE(ReadPeer(*peer, got, 9));
    sender.join();
    EXPECT_EQ(got, (Bytes{0x03, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}));

    // The peer's reply answers the request, its event lands on the event list; a reply that
    // answers no request lands on the reply list.
    WritePeer(*peer, {0x05, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0x11});
    WritePeer(*peer, {0x05, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x01, 0x50, 0x71, 0x00, 0x01});
    // A message too short to be a register message is read past, not delivered.
    WritePeer(*peer, {0x02, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x00});
    // Sent last on purpose: TCP keeps the order, so once this reply is on the list the three
    // frames before it have been read too.
    WritePeer(*peer, {0x05, 0x00, 0x20, 0x00, 0x00, 0x00, 0x01, 0x10, 0x01, 0x00, 0x07});
    ASSERT_TRUE(WaitFor([&] { return queue.Count(CMessageQueue::KindReply) == 1 && eventNotices > 0; }));
    // Looking at the ticket leaves it in place, and Release gives it up afterwards. The bytes are
    // the bare register message, without the frame header.
    const CReplyPairing::Reply answer = queue.Pairing().Look(ticket);
    EXPECT_EQ(answer.state, CReplyPairing::State::Answered);
    EXPECT_TRUE(answer.certain);
    EXPECT_EQ(answer.bytes, (Bytes{0x01, 0x00, 0x01, 0x02, 0x11}));
    queue.Pairing().Release(ticket);
    int group = 0;
    int length = 0;
    BYTE buffer[64];
    // The first flag chooses the list: false takes from the replies, true below takes from the
    // events.
    ASSERT_TRUE(queue.Receive(group, buffer, int(sizeof buffer), length, false, false, 0));
    EXPECT_EQ(group, 0x20);
    EXPECT_EQ(Bytes(buffer, buffer + length), (Bytes{0x01, 0x10, 0x01, 0x00, 0x07}));
    ASSERT_TRUE(queue.Receive(group, buffer, int(sizeof buffer), length, true, false, 0));
    EXPECT_EQ(group, 0xA0);
    // Leaves time for a wrongly delivered short message to turn up. The connection must have
    // survived that message as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 0);
    EXPECT_TRUE(thread->IsConnected());
}

TEST_F(TcpTransport, ALengthLargerThanTheBufferIsRefusedAndTheThreadReconnects)
{
    Listen("127.0.0.72");
    StartThread();
    std::unique_ptr<platform::TcpSocket> peer = server->Accept(5000);
    ASSERT_TRUE(peer);
    ASSERT_TRUE(WaitFor([&] { return thread->IsConnected(); }));
    // 4097 bytes announced: the connection is closed instead of the buffer overrun.
    WritePeer(*peer, {0x01, 0x10, 0x20, 0x00, 0x00, 0x00});
    // Only the header was sent: the announced length alone, 0x1001, must make the thread close,
    // before any message byte arrives.
    Bytes rest;
    EXPECT_FALSE(ReadPeer(*peer, rest, 1)); // the thread closed its side
    EXPECT_EQ(queue.Count(CMessageQueue::KindReply), 0);
    // It connects again by itself.
    std::unique_ptr<platform::TcpSocket> again = server->Accept(5000);
    ASSERT_TRUE(again);
    EXPECT_TRUE(WaitFor([&] { return thread->IsConnected(); }));
}

TEST_F(TcpTransport, WithTheServerAwayTheThreadRetriesUntilItAppears)
{
    // Sets the address without listening on it, so the thread's first attempts find nobody there.
    platform::WriteProfileString("Init", "ServerIP", "127.0.0.73");
    StartThread();
    // Real time for at least one failed attempt; the thread must still be running afterwards to
    // connect below.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(thread->IsConnected());
    EXPECT_TRUE(queue.IsRefused());
    Listen("127.0.0.73");
    ASSERT_TRUE(server->Accept(5000));
    EXPECT_TRUE(WaitFor([&] { return thread->IsConnected(); }));
}
