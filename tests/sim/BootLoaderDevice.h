// A device's boot loader as the firmware upload meets it (group 0x20): the boot request (0x185)
// sends the device into its loader, the loader address (0x184) 0 leaves it; erase all (0x180
// command 0x81) or per sector (0x180 command 0x80) with status polls (0x180 status read), the load
// address (0x181), block size (0x182) and count (0x183), data blocks (0x180 writes without
// answer), the checksum (0x186 write), the verify command (0x186 command 0x81) and its status
// (0x186 status read), a Tarn dome's sub-component selection (0x187), the interrupted-firmware
// code (0x101) when one is set. Like a real loader it refuses (does not store, counts) a data
// block outside its loader, before an erase, longer than the block size or beyond the block
// count, and reports an image unverified when no checksum was written since the erase. A switch
// cuts the link after N data blocks, another at the checksum write of the finish step: from then
// on the device neither takes nor answers anything until it is restored.
#pragma once

#include "tests/sim/RegisterResponder.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace sim {

class BootLoaderDevice : public RegisterResponder
{
public:
    bool Handle(int group, const std::uint8_t* request, int length, Bytes& reply) override;

    // Status polls that answer busy after an erase before the loader reports ready.
    void SetBusyPolls(int polls);
    // Cuts the link after this many more data blocks (-1: never).
    void CutAfterBlocks(int blocks);
    // Cuts the link when the checksum of the finish step arrives (it is not taken).
    void CutAtFinish();
    // The link drops the n-th data block from now on its way (it never reaches the loader) and
    // calls dropped, as a link that counts what it did not deliver.
    void DropBlockOnTheWay(int n, std::function<void()> dropped);
    // Data blocks that reached the device (the loader took or refused them) and that the link dropped.
    int BlocksReached();
    // The code register 0x101 answers (-1: no answer, as before an upload was interrupted).
    void SetInterruptedCode(int code);
    // The link works again (the device is still where the cut left it).
    void Restore();
    // The cut is on: the device takes and answers nothing.
    bool IsCut();

    // What the loader received.
    struct State
    {
        bool inLoader = false;
        bool leftLoader = false;
        int bootRequests = 0;
        int eraseAll = 0;
        std::vector<int> erasedSectors;
        std::vector<DWORD> loadAddresses;  // every 0x181 write, in order
        int blockSize = -1;
        int blockCount = -1;
        int checksum = -1;                 // last 0x186 write
        int verifies = 0;
        Bytes data;                        // data blocks, concatenated since the last erase or sub-component change
        std::vector<std::pair<DWORD, Bytes>> pages;  // data by the load address it went to
        int selectedComponent = 0;         // a Tarn dome's last 0x187 write
        int refusedBlocks = 0;             // data blocks the loader would not take
        std::set<int> erasedComponents;    // sub-components (0 without a selection) ever erased
        // Per sub-component (0 without a selection): the image it holds once a checksum written
        // after its erase matched every byte it took.
        std::map<int, Bytes> verified;
    };
    State Snapshot();

private:
    std::mutex m_mutex;
    State m_state;
    int m_busyPolls = 0;
    int m_busyLeft = 0;
    int m_cutAfter = -1;
    bool m_cutAtFinish = false;
    bool m_cut = false;
    bool m_erased = false;    // erased since the loader was entered
    int m_blocksTaken = 0;    // since the erase
    bool m_verifyAsked = false;
    int m_interruptedCode = -1;
    DWORD m_writeAddress = 0;
    int m_dropIn = 0;
    int m_blocksReached = 0;
    std::function<void()> m_dropped;
};

} // namespace sim
