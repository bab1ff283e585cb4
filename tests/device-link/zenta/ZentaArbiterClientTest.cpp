// The arbiter client against a scripted arbiter node on the simulated cable: logon, polls, the
// connection messages, line requests and line assignments, and the logoffs.
#include "ZentaRig.h"
#include "device-link/zenta/ZentaArbiterMessages.h"

#include <gtest/gtest.h>

#include <vector>

using zenta_test::Node;
using zenta_test::RunFields;

namespace {

using Bytes = std::vector<BYTE>;

constexpr BYTE kPc = 2;
constexpr BYTE kArbiter = 1;

// A node that holds the arbiter role by script: the test decides every line and message it sends
// and reads what reaches its server socket.
class ArbiterClient : public ::testing::Test
{
protected:
    ArbiterClient() : cable(sim::VideoCable::Mode::Manual), pc(&cable), arb(&cable) {}
    void SetUp() override
    {
        ASSERT_EQ(ZA_Init(pc.z), Z_OK);
        ASSERT_EQ(ZA_Init(arb.z), Z_OK);
        ZA_SetDeviceRole(arb.z, true);
        ZA_SetVideoSystemInRole(arb.z, ZA_PAL);
    }
    void Fields(int n)
    {
        for (int i = 0; i < n; ++i) {
            RunFields(cable, {&pc, &arb}, 1);
            Collect();
        }
    }
    void Collect()
    {
        BYTE buffer[64];
        int length = 0;
        BYTE source = 0;
        while (ZT_ReceiveArbiterServer(arb.z, buffer, &length, &source) == Z_OK)
            heard.push_back(Bytes(buffer, buffer + length));
    }
    void RawLine(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
    {
        const BYTE line[4] = {b0, b1, b2, b3};
        ZD_SetMaPoll(arb.z, 1, 0, line, 1);
    }
    void Seek(BYTE node, BYTE video = ZA_PAL) { RawLine(0xE8, SEEK_CLIENT, (kArbiter << 4) | node, video); }
    void Poll(BYTE node) { RawLine(0xE9, static_cast<BYTE>(node << 1), CLIENT_POLL, node); }
    // Sends a message from the arbiter's server socket; it goes out in the next poll's window.
    void Send(BYTE destination, Bytes m, bool ack)
    {
        ASSERT_EQ(ZT_SendArbiterServerTo(arb.z, 0, destination, m.data(), ack, static_cast<int>(m.size())), Z_OK);
    }
    bool Heard(const Bytes& m) const
    {
        for (const Bytes& h : heard)
            if (h == m)
                return true;
        return false;
    }
    int Count(BYTE code) const
    {
        int n = 0;
        for (const Bytes& h : heard)
            n += !h.empty() && h[0] == code;
        return n;
    }
    // Seeks the PC until it logs on and polls it once: the PC is logged on.
    void LogOn()
    {
        for (int i = 0; i < 20 && !Count(CLIENT_LOGON); ++i) {
            Seek(kPc);
            Fields(6);
        }
        ASSERT_TRUE(Count(CLIENT_LOGON));
        PollFor(12);
        ASSERT_TRUE(pc.z.client.loggedOn);
    }
    void PollFor(int fields)
    {
        for (int i = 0; i < fields; i += 6) {
            Poll(kPc);
            Fields(6);
        }
    }
    sim::VideoCable cable;
    Node pc, arb;
    std::vector<Bytes> heard;
};

TEST_F(ArbiterClient, SeekLogonPollAndLines)
{
    LogOn();
    EXPECT_TRUE(Heard({CLIENT_LOGON, (kArbiter << 4) | kPc, ZA_PAL, ZAM_CAPABILITY}));
    EXPECT_TRUE(Heard({CLIENT_POLL_R, kPc}));
    EXPECT_TRUE(Heard({LINES_INFORM, 0xFF, 0xFF, kPc}));
    for (auto& h : heard) { for (BYTE b : h) printf("%02x ", b); printf("\n"); }
}

} // namespace
