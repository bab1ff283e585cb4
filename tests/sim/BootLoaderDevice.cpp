/*
 * Plays the receiving end of a firmware upload and records what arrives, so that tests can check
 * the order and the content. Handle splits a request into a register, a type byte and a payload,
 * updates the loader state and returns true only when it has filled in a reply. An accepted upload
 * enters the loader, erases, then sends blocks, and ends with a checksum or a verify command and a
 * status read. The other methods arm link faults or copy results out; they share one mutex with
 * Handle, so they may be called while requests are being served.
 */
#include "tests/sim/BootLoaderDevice.h"

#include "device-link/Crc8.h"
#include "tests/sim/IdentityRegisters.h"

namespace sim {

namespace {
constexpr int kSystem = 0x20;
}

// Takes effect at the next erase, which copies the number into the running counter; a wait already
// under way keeps its old count.
void BootLoaderDevice::SetBusyPolls(int polls)
{
    std::lock_guard lock(m_mutex);
    m_busyPolls = polls;
}

// With 2, two more blocks are handled and the third cuts the link. Blocks the loader refuses use
// up the count too, while a block dropped on the way does not.
void BootLoaderDevice::CutAfterBlocks(int blocks)
{
    std::lock_guard lock(m_mutex);
    m_cutAfter = blocks;
}

// With n = 1 the very next block is lost; 0 drops nothing. The callback runs while Handle holds
// the mutex, so it must not call any method of this object that locks it.
void BootLoaderDevice::DropBlockOnTheWay(int n, std::function<void()> dropped)
{
    std::lock_guard lock(m_mutex);
    m_dropIn = n;
    m_dropped = std::move(dropped);
}

// Counts the blocks that get past the drop switch: those taken, those refused and the one at which
// the cut strikes. The dropped block itself is not counted.
int BootLoaderDevice::BlocksReached()
{
    std::lock_guard lock(m_mutex);
    return m_blocksReached;
}

void BootLoaderDevice::CutAtFinish()
{
    std::lock_guard lock(m_mutex);
    m_cutAtFinish = true;
}

void BootLoaderDevice::SetInterruptedCode(int code)
{
    std::lock_guard lock(m_mutex);
    m_interruptedCode = code;
}

// Clears the cut and both cut switches only. Loader state, received data and a pending block drop
// stay as they were, so an upload can go on from where the link broke.
void BootLoaderDevice::Restore()
{
    std::lock_guard lock(m_mutex);
    m_cut = false;
    m_cutAfter = -1;
    m_cutAtFinish = false;
}

bool BootLoaderDevice::IsCut()
{
    std::lock_guard lock(m_mutex);
    return m_cut;
}

// Returns a copy made under the lock, so the caller can examine it while further requests change
// the original.
BootLoaderDevice::State BootLoaderDevice::Snapshot()
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool BootLoaderDevice::Handle(int group, const std::uint8_t* request, int length, Bytes& reply)
{
    std::lock_guard lock(m_mutex);
    if (m_cut || length < 3 || group != kSystem)
        return false;
    // The register number comes high byte first: 0x01 0x80 is register 0x180.
    const int reg = (request[0] << 8) | request[1];
    const int type = request[2];
    const std::uint8_t* payload = request + 3;
    const int count = length - 3;
    // A payload shorter than two bytes reads as 0, the same as an explicit zero.
    const int word = count >= 2 ? (payload[0] << 8) | payload[1] : 0;
    if (reg == 0x180 && type == 0x02) { // a data block
        if (m_dropIn > 0 && --m_dropIn == 0) {
            if (m_dropped)
                m_dropped();
            return false;
        }
        ++m_blocksReached;
    }

    // The loader starts over: nothing erased, no block size, count or checksum yet.
    auto startOver = [this] {
        // Received data and pages are not touched here; erase all and a change of sub-component
        // clear them.
        m_erased = false;
        m_blocksTaken = 0;
        m_state.blockSize = -1;
        m_state.blockCount = -1;
        m_state.checksum = -1;
    };
    // An erased sub-component holds no image until a checksum over what follows matches.
    auto erased = [this] {
        m_erased = true;
        m_state.erasedComponents.insert(m_state.selectedComponent);
        m_state.verified.erase(m_state.selectedComponent);
        m_verifyAsked = false;
        m_blocksTaken = 0;
        m_state.checksum = -1;
        // Each erase starts the busy countdown afresh, even if the previous one had not run out.
        m_busyLeft = m_busyPolls;
    };

    switch (reg) {
    case 0x101:
        if (m_interruptedCode < 0)
            return false;
        reply = WordReply(reg, m_interruptedCode);
        return true;
    case 0x185:
        if (type == 0x02) {
            ++m_state.bootRequests;
            // A repeated boot request inside the loader keeps the progress made; only entering
            // from outside starts over.
            if (word != 0 && !m_state.inLoader)
                startOver();
            m_state.inLoader = word != 0;
            m_state.leftLoader = false;
        }
        reply = WordReply(reg, word);
        return true;
    case 0x184:
        if (type == 0x02 && word == 0 && m_state.inLoader) {
            m_state.inLoader = false;
            m_state.leftLoader = true;
        }
        reply = WordReply(reg, word);
        return true;
    case 0x180:
        if (type == 0x81) {  // erase all, no answer
            ++m_state.eraseAll;
            m_state.data.clear();
            m_state.pages.clear();
            erased();
            return false;
        }
        if (type == 0x80) {  // erase one sector
            // Unlike erase all, this keeps the data and pages collected so far, so an image can be
            // gathered over several sector erases.
            m_state.erasedSectors.push_back(word);
            erased();
            reply = WordReply(reg, word);
            return true;
        }
        if (type == 0x82) {
            // With two busy polls set, the answers after an erase are 1, 1 and then 0.
            const int busy = m_busyLeft > 0 ? 1 : 0;
            if (m_busyLeft > 0)
                --m_busyLeft;
            reply = WordReply(reg, busy);
            return true;
        }
        if (type == 0x02) {  // a data block, no answer
            // Tested before the decrement, so the block that finds 0 is the one lost. The value -1
            // passes both tests and never cuts.
            if (m_cutAfter == 0) {
                m_cut = true;
                return false;
            }
            if (m_cutAfter > 0)
                --m_cutAfter;
            // Out of order: outside the loader, before the erase, longer than the block size
            // set, or beyond the block count set.
            if (!m_state.inLoader || !m_erased || (m_state.blockSize > 0 && count > m_state.blockSize) ||
                (m_state.blockCount >= 0 && m_blocksTaken >= m_state.blockCount)) {
                // A limit that was not set refuses nothing, but a block count of 0 refuses every
                // block. The sender gets no answer either way, so a refusal shows only in this
                // counter and later in the verify status.
                ++m_state.refusedBlocks;
                return false;
            }
            ++m_blocksTaken;
            m_state.data.insert(m_state.data.end(), payload, payload + count);
            // A page is extended only while the address equals that of the last page, so loading
            // A, B and A again gives three pages. The address does not advance with the data.
            if (m_state.pages.empty() || m_state.pages.back().first != m_writeAddress)
                m_state.pages.emplace_back(m_writeAddress, Bytes{});
            m_state.pages.back().second.insert(m_state.pages.back().second.end(), payload, payload + count);
            return false;
        }
        return false;
    case 0x181:
        if (type == 0x02 && count == 4) {
            // High byte first: 00 01 00 00 is address 0x00010000. Widening to DWORD before the
            // shift keeps a first byte of 0x80 or more out of the sign bit.
            const DWORD address = (DWORD(payload[0]) << 24) | (DWORD(payload[1]) << 16) | (DWORD(payload[2]) << 8) | payload[3];
            m_state.loadAddresses.push_back(address);
            m_writeAddress = address;
        }
        reply = WordReply(reg, 0);
        return true;
    case 0x187:
        // A Tarn dome's sub-component selection: the loader that follows is that sub-component's.
        // Another sub-component's loader starts from nothing; selecting the same one again (as
        // the ready polls do) changes nothing.
        if (type == 0x02) {
            if (word != m_state.selectedComponent) {
                startOver();
                m_state.data.clear();
                m_state.pages.clear();
            }
            m_state.selectedComponent = word;
        }
        reply = WordReply(reg, word);
        return true;
    case 0x182:
        m_state.blockSize = word;
        reply = WordReply(reg, word);
        return true;
    case 0x183:
        m_state.blockCount = word;
        reply = WordReply(reg, word);
        return true;
    case 0x186:
        // Cuts before the checksum is stored, so after Restore the image is still unverified. A
        // checksum of 0 does not trigger the cut.
        if (type == 0x02 && m_cutAtFinish && word != 0) {
            m_cut = true;
            return false;
        }
        if (type == 0x02) {
            m_state.checksum = word;
            // The image is kept only when the CRC over all collected data equals the word just
            // written; a wrong checksum leaves no verified entry after an erase.
            if (m_erased && ComputeCrc8(m_state.data.data(), int(m_state.data.size()), 0) == word)
                m_state.verified[m_state.selectedComponent] = m_state.data;
        } else if (type == 0x81) {
            ++m_state.verifies;
            // A verify command before any erase does not count, since there is no new image to
            // check.
            m_verifyAsked = m_erased;
        }
        if (type == 0x82) {
            // Verified: the loader checked the image itself on the verify command, or a checksum
            // written since the erase matches what arrived. Nothing written: not verified.
            const int crc = ComputeCrc8(m_state.data.data(), int(m_state.data.size()), 0);
            // The checksum is -1 after an erase until one is written; the test for >= 0 keeps that
            // from counting as a match. The reply is 0 for verified and 1 for not.
            const bool verified = m_verifyAsked || (m_state.checksum >= 0 && crc == m_state.checksum);
            reply = WordReply(reg, verified ? 0 : 1);
            return true;
        }
        reply = WordReply(reg, word);
        return true;
    default:
        return false;
    }
}

} // namespace sim
