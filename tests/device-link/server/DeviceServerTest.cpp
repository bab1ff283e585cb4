// The device server: the fixed identity it answers from the queue's server lists.
#include "tests/support/TestServices.h"
#include "device-link/DeviceServerThread.h"
#include "device-link/Connection.h"
#include "device-link/MessageQueue.h"
#include "platform/Profile.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Answer is called without a running thread or a queue. The 7 is the device address, which comes
// back as the last byte of the first case's reply.
Bytes answer(Bytes request) { return CDeviceServerThread::Answer(7, request.data(), int(request.size())); }

} // namespace

TEST(DeviceServer, AnswersItsFixedIdentity)
{
    // An empty reply means that the request gets no answer at all.
    struct Case
    {
        const char* what;
        Bytes request;
        Bytes reply;
    };
    // A request is a register number, high byte first, then an operation, 0x01 for a read, then an
    // argument if the register takes one. A reply repeats the first three bytes and adds the
    // value. A refusal puts 0x6F in place of the operation and adds a two-byte code: 0x0010 for a
    // missing or unsupported argument, 0x0001 for an unknown register, 0x0003 for a write.
    const Case cases[] = {
        {"device address", {0x00, 0x02, 0x01}, {0x00, 0x02, 0x01, 0x00, 0x07}},
        {"register 3", {0x00, 0x03, 0x01}, {0x00, 0x03, 0x01, 0x01, 0x00}},
        {"register 4, argument 0", {0x00, 0x04, 0x01, 0x00, 0x00}, {0x00, 0x04, 0x01, 0x00, 0x02}},
        {"register 4, argument 1", {0x00, 0x04, 0x01, 0x00, 0x01}, {0x00, 0x04, 0x6F, 0x00, 0x10}},
        {"register 5, argument 0", {0x00, 0x05, 0x01, 0x00, 0x00}, {0x00, 0x05, 0x01, 0x01, 0x00}},
        {"register 5, argument 1", {0x00, 0x05, 0x01, 0x00, 0x01}, {0x00, 0x05, 0x01, 0x01, 0x10}},
        {"register 5, argument 2", {0x00, 0x05, 0x01, 0x00, 0x02}, {0x00, 0x05, 0x01, 0x01, 0x40}},
        {"register 5, argument 3", {0x00, 0x05, 0x01, 0x00, 0x03}, {0x00, 0x05, 0x6F, 0x00, 0x10}},
        // A read of an index register without its argument is refused, not read past its end.
        {"register 5 without argument", {0x00, 0x05, 0x01}, {0x00, 0x05, 0x6F, 0x00, 0x10}},
        {"register 4 with half an argument", {0x00, 0x04, 0x01, 0x00}, {0x00, 0x04, 0x6F, 0x00, 0x10}},
        {"hardware code", {0x01, 0x00, 0x01}, {0x01, 0x00, 0x01, 0x80, 0x01}},
        {"firmware version", {0x01, 0x10, 0x01}, {0x01, 0x10, 0x01, 0x02, 0x00}},
        {"MAC address", {0x01, 0x40, 0x01}, {0x01, 0x40, 0x01, 0, 0, 0, 0, 0, 0}},
        {"unknown register", {0x03, 0x00, 0x01}, {0x03, 0x00, 0x6F, 0x00, 0x01}},
        {"a write", {0x00, 0x02, 0x02, 0x00, 0x05}, {0x00, 0x02, 0x6F, 0x00, 0x03}},
        {"too short", {0x00, 0x02}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer(c.request), c.reply);
    }
}

TEST(DeviceServer, TheProgramsServerAnswersFromTheServerListsAndStopsWithTheTransport)
{
    testsupport::CTestServices app;
    // Declared before the connection, which keeps working with a pointer to it, and therefore
    // destroyed after it.
    CMessageQueue queue{app.Services()};
    CConnection connection{app.Services(), &queue};
    // Written before the server starts, so that it can pick the address up; the 9 returns as the
    // last byte of the reply below.
    platform::WriteProfileInt("Init", "ZTAddress", 9);
    app.SetConnectionMode(IConnectionSettings::kModeVideoLine);
    connection.StartDeviceServer();
    ASSERT_TRUE(connection.HasDeviceServer());

    // The same bytes as the request for group 0x20, so that only the group can decide which one is
    // answered.
    const Bytes inGroup40 = {0x00, 0x02, 0x01};
    const Bytes read = {0x00, 0x02, 0x01};
    // The request for group 0x40 goes in first. The wait below ends at the first reply, and the
    // check after it counts on both requests having been taken by then.
    ASSERT_TRUE(queue.AppendMessage(CMessageQueue::KindServerRequest, 0x40, inGroup40.data(), 3));
    ASSERT_TRUE(queue.AppendMessage(CMessageQueue::KindServerRequest, 0x20, read.data(), 3));
    // Real time, since the server works on its own thread; the deadline keeps a missing reply from
    // hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kThreadWaitMs);
    while (queue.IsEmpty(CMessageQueue::KindServerReply) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(queue.IsEmpty(CMessageQueue::KindServerRequest));
    // Only the request of group 0x20 got its answer.
    ASSERT_EQ(queue.Count(CMessageQueue::KindServerReply), 1);
    QueueEntry* reply = nullptr;
    // Take hands the entry over to the caller, who has to give it back with FreeEntry after the
    // last look at its bytes.
    ASSERT_TRUE(queue.Take(reply, CMessageQueue::KindServerReply));
    EXPECT_EQ(reply->group, 0x20);
    EXPECT_EQ(Bytes(reply->bytes, reply->bytes + reply->length), (Bytes{0x00, 0x02, 0x01, 0x00, 0x09}));
    CMessageQueue::FreeEntry(reply);

    // Stopping the connection must also end the device server, without a separate call for it.
    connection.Stop();
    EXPECT_FALSE(connection.HasDeviceServer());
}
