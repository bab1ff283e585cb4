/*
 * Keeps registrations in fixed tables of atomics, indexed by device type, operation code or
 * hand-off key. Registering goes through storeAt and looking up through loadAt, so the tables
 * share one bounds rule: an index outside the table is ignored on store and reads back as null. A
 * copied registry takes the slots' values, so later registrations in the source do not reach it.
 */
#include "session/DeviceRegistry.h"

namespace {

template <class T, std::size_t N>
void copySlots(std::atomic<T> (&to)[N], const std::atomic<T> (&from)[N])
{
    // Each slot is copied atomically but the table is not: a registration made meanwhile may or
    // may not be included.
    for (std::size_t i = 0; i < N; ++i)
        to[i].store(from[i].load());
}

template <class T, std::size_t N>
void storeAt(std::atomic<T> (&table)[N], int index, T value)
{
    // N is the table's own size: with 32 slots, index 31 is stored, while 32 and -1 are dropped.
    if (index >= 0 && std::size_t(index) < N)
        table[index].store(value);
}

template <class T, std::size_t N>
T loadAt(const std::atomic<T> (&table)[N], int index)
{
    return index >= 0 && std::size_t(index) < N ? table[index].load() : T{};
}

} // namespace

// The copy constructor also runs through here, so a new member must be added to this list or
// copies lose it.
CDeviceRegistry& CDeviceRegistry::operator=(const CDeviceRegistry& other)
{
    if (this == &other)
        return *this;
    copySlots(m_families, other.m_families);
    copySlots(m_operations, other.m_operations);
    copySlots(m_blocks, other.m_blocks);
    m_migration.store(other.m_migration.load());
    copySlots(m_handOffOperations, other.m_handOffOperations);
    copySlots(m_handOffTransfers, other.m_handOffTransfers);
    m_attach.store(other.m_attach.load());
    return *this;
}

void CDeviceRegistry::RegisterFamily(std::initializer_list<int> deviceTypes, const CConfigImage::FamilyOps* ops)
{
    for (int type : deviceTypes)
        storeAt(m_families, type, ops);
}

const CConfigImage::FamilyOps* CDeviceRegistry::FamilyFor(int deviceType) const { return loadAt(m_families, deviceType); }

void CDeviceRegistry::RegisterOperation(int code, CWorkerThread::Operation operation)
{
    storeAt(m_operations, code, operation);
}

CWorkerThread::Operation CDeviceRegistry::OperationFor(int code) const { return loadAt(m_operations, code); }

bool CDeviceRegistry::IsOperationAvailable(int code) const
{
    // These codes count as available without a table entry, so OperationFor may still return null
    // for them.
    if (code == CWorkerThread::kOpUploadAll || code == CWorkerThread::kOpReload ||
        code == CWorkerThread::kOpDownloadAll || code == CWorkerThread::kOpFirmware)
        return true;
    return OperationFor(code) != nullptr;
}

void CDeviceRegistry::RegisterBlock(std::initializer_list<int> deviceTypes, const ConfigFileBlockCodec* codec)
{
    for (int type : deviceTypes)
        storeAt(m_blocks, type, codec);
}

const ConfigFileBlockCodec* CDeviceRegistry::BlockFor(int deviceType) const { return loadAt(m_blocks, deviceType); }

void CDeviceRegistry::SetHandOffOperation(int key, CWorkerThread::Operation operation)
{
    storeAt(m_handOffOperations, key, operation);
}

CWorkerThread::Operation CDeviceRegistry::HandOffOperation(int key) const { return loadAt(m_handOffOperations, key); }

void CDeviceRegistry::SetHandOffTransfer(int key, Transfer transfer) { storeAt(m_handOffTransfers, key, transfer); }

CDeviceRegistry::Transfer CDeviceRegistry::HandOffTransfer(int key) const { return loadAt(m_handOffTransfers, key); }
