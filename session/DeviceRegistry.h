// CDeviceRegistry: what the family bindings register, in one object: their bulk entry points by
// device type, their worker operations by code, their configuration-file blocks by device type,
// the entries one binding hands another, and what a binding attaches to each device side as it is
// built.
//
// It is filled at start-up (the program's start, a test's rig: binding/'s
// RegisterDeviceBindings(registry)) and handed to a device side through CDeviceSide::Options;
// the side's configuration image keeps a copy, which the image, the configuration file and the
// worker read, so two device sides in one process share nothing. An image built
// on its own has an empty one of its own (a test fills it through CConfigImage::Registry()).
//
// The slots are atomics: a test may change a registration while a worker thread is running.
#pragma once

#include "session/ConfigFile.h"
#include "session/ConfigImage.h"
#include "session/WorkerThread.h"

#include <atomic>
#include <initializer_list>

class CDeviceSide;

class CDeviceRegistry
{
public:
    static constexpr int kMaxDeviceType = 32;
    // Keys of the entries one binding hands another (their meaning is the bindings').
    static constexpr int kHandOffCount = 32;
    // An item of a binding's own transfer, with the all argument of the transfer it is part of.
    using Transfer = bool (*)(CConfigImage& image, bool all);
    // Runs once for every device side built with this registry, after its session and before its
    // worker (a binding attaches its event sinks to the side's adapters).
    using SideAttachment = void (*)(CDeviceSide& side);

    CDeviceRegistry() = default;
    CDeviceRegistry(const CDeviceRegistry& other) { *this = other; }
    CDeviceRegistry& operator=(const CDeviceRegistry& other);

    // Bulk entry points by device type (nullptr removes them).
    void RegisterFamily(std::initializer_list<int> deviceTypes, const CConfigImage::FamilyOps* ops);
    const CConfigImage::FamilyOps* FamilyFor(int deviceType) const;

    // Worker operations by code (1 to 17 other than those built in; nullptr removes one).
    void RegisterOperation(int code, CWorkerThread::Operation operation);
    CWorkerThread::Operation OperationFor(int code) const;
    // Built in (0 to 3) or registered.
    bool IsOperationAvailable(int code) const;

    // Configuration-file blocks by device type, and the migration file's block.
    void RegisterBlock(std::initializer_list<int> deviceTypes, const ConfigFileBlockCodec* codec);
    const ConfigFileBlockCodec* BlockFor(int deviceType) const;
    void RegisterMigrationBlock(const ConfigFileMigrationCodec* codec) { m_migration.store(codec); }
    const ConfigFileMigrationCodec* MigrationBlock() const { return m_migration.load(); }

    // What one binding hands another, by a key of theirs (0 to kHandOffCount - 1): an operation
    // (the Tarn binding's scene operations, run by the dome's scene codes for a Tarn device) or a
    // transfer (the items of the Tarn migration).
    void SetHandOffOperation(int key, CWorkerThread::Operation operation);
    CWorkerThread::Operation HandOffOperation(int key) const;
    void SetHandOffTransfer(int key, Transfer transfer);
    Transfer HandOffTransfer(int key) const;

    // Replaces what every side built with this registry gets attached (nullptr: nothing).
    void SetSideAttachment(SideAttachment attach) { m_attach.store(attach); }
    SideAttachment SideAttachmentOf() const { return m_attach.load(); }

private:
    std::atomic<const CConfigImage::FamilyOps*> m_families[kMaxDeviceType] = {};
    std::atomic<CWorkerThread::Operation> m_operations[CWorkerThread::kOperationCount] = {};
    std::atomic<const ConfigFileBlockCodec*> m_blocks[kMaxDeviceType] = {};
    std::atomic<const ConfigFileMigrationCodec*> m_migration{nullptr};
    std::atomic<CWorkerThread::Operation> m_handOffOperations[kHandOffCount] = {};
    std::atomic<Transfer> m_handOffTransfers[kHandOffCount] = {};
    std::atomic<SideAttachment> m_attach{nullptr};
};
