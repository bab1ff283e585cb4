// Nodes of the video-line library on the simulated cable, for the tests.
#pragma once

#include "device-link/zenta/Zenta.h"
#include "tests/sim/SimInterfaceBox.h"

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

    // One field as the transport thread runs it.
    bool Field()
    {
        BYTE fresh = 0;
        if (ZI_PollField(z, &fresh) != Z_OK)
            return false;
        ZT_RxField(z);
        ZT_Main(z);
        ZT_TxField(z);
        return true;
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
