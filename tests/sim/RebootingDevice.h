// A device on the serial link whose firmware upload goes through restarts, as a real one does: it
// answers its identity (and, for a Tarn dome, its sub-components) until the boot request; with
// the loader address that follows the request it restarts, the link silent for a while, and comes
// back in its boot loader, where it reports its hardware code with a low byte of 0, still lists a
// dome's sub-components (each one's loader is reached through their selection) and takes the
// images. Leaving the loader (loader address 0) restarts it into its firmware. A cut of the loader
// (BootLoaderDevice::CutAfterBlocks) leaves it taking and answering nothing until restored, while
// its line still acknowledges every frame, as a hung loader behind a working link would; a pulled
// cable (PullCableAfterBlocks) cuts the line with it: nothing is acknowledged either.
#pragma once

#include "tests/sim/BootLoaderDevice.h"
#include "tests/sim/IdentityRegisters.h"
#include "tests/sim/SimVexolDevice.h"
#include "tests/sim/TarnDevice.h"

#include <atomic>

namespace sim {

class RebootingDevice
{
public:
    // How long a restart keeps the link silent, on the program's clock.
    static constexpr DWORD kRestartMs = 3000;

    // dome: the Tarn dome's sub-components, or null for a device without any.
    RebootingDevice(VexolDevice& line, const IdentityProfile& identity, TarnDevice* dome = nullptr);
    // Puts the device in front of the line's register table.
    void Attach();
    // The device's part of the line's responder, for one that puts more in front of it (Attach
    // installs it alone): false leaves the request to the register table.
    bool Answer(int group, const BYTE* message, int length, std::vector<BYTE>& reply);

    // The cable is pulled after this many more data blocks: the block that meets the cut and
    // everything after it neither reaches the device nor is acknowledged.
    void PullCableAfterBlocks(int blocks);
    // The cut is over (the loader's or the cable's): the device works again, still where the cut
    // left it.
    void Restore();

    BootLoaderDevice loader;

private:

    VexolDevice& m_line;
    std::atomic<bool> m_pullCable{false};
    IdentityProfile m_identity;
    TarnDevice* m_pDome;
};

} // namespace sim
