// Nodes of the video-line library on the simulated cable, for the tests.
#pragma once

#include "device-link/zenta/Zenta.h"
#include "tests/sim/SimInterfaceBox.h"

#include <functional>
#include <string>
#include <vector>

namespace zenta_test {

struct Node
{
    explicit Node(sim::VideoCable* cable) : box(cable)
    {
        z.box.factory = box.Factory();
        z.gen.print = [this](const char* text) { printed += text; };
    }
    sim::InterfaceBox box;
    ZentaNode z;
    std::string printed;

    // One field as the transport thread runs it. afterRx runs where a reader of the field's
    // deliveries must look: the node's own arbiter server empties its socket in ZT_Main.
    bool Field(const std::function<void()>& afterRx = {})
    {
        BYTE fresh = 0;
        if (ZI_PollField(z, &fresh) != Z_OK)
            return false;
        ZT_RxField(z);
        if (afterRx)
            afterRx();
        ZT_Main(z);
        ZT_TxField(z);
        return true;
    }
};

// What the arbiter server socket received, taken during each field before the node's own server
// empties it.
struct ServerHeard
{
    struct Message
    {
        std::vector<BYTE> bytes;
        BYTE source = 0;
    };
    std::vector<Message> messages;
    void Take(ZentaNode& z)
    {
        BYTE buffer[64];
        int length = 0;
        BYTE source = 0;
        while (ZT_ReceiveArbiterServer(z, buffer, &length, &source) == Z_OK)
            messages.push_back({std::vector<BYTE>(buffer, buffer + length), source});
    }
};

// Runs fields for nodes that share a cable in manual mode: every box flushes, the cable carries
// the field, then every node takes it.
inline void RunFields(sim::VideoCable& cable, const std::vector<Node*>& nodes, int fields)
{
    for (int i = 0; i < fields; ++i) {
        for (Node* n : nodes)
            ZI_FlushRegisters(n->z);
        cable.RunField();
        for (Node* n : nodes)
            n->Field();
    }
}

} // namespace zenta_test
