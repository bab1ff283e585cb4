// A container of named setting values in dotted-name groups, with change filters, users,
// snapshots and an undo and a redo stack.
#pragma once

#include "SettingNames.h"
#include "SettingValues.h"

#include "platform/CString.h"
#include "platform/Types.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class ZRV_SettingContainer;
class ZRV_SettingOutputStream;
class ZRV_SettingInputStream;

// Why a value changes; handed to change filters and to OnValueChanged.
enum ZRV_SettingReason {
    ZRV_REASON_RESTORED = 0,    // users told after a restore from a snapshot
    ZRV_REASON_UNDO_FIRST = 1,  // first change of a new undo group
    ZRV_REASON_UNDO_GROUP = 2,  // change inside the open undo group
    ZRV_REASON_UNDO_REDO = 3,   // restored by undo or redo
    ZRV_REASON_DIRECT = 4,      // set without undo
    ZRV_REASON_SWAP = 5,        // swapped by undo or redo, set as a pair, compared with a snapshot
    ZRV_REASON_LOAD = 6,        // loaded from a text
    ZRV_REASON_SAVE = 7,        // saved to a text
    ZRV_REASON_QUERY = 8,       // a query of the setting's filter
};

// May change proposed; returning TRUE makes the current value take it. proposed is null for a
// query (reason 8), which passes argument.
using ZRV_ChangeFilter = BOOL (*)(int reason, ZRV_SettingContainer* container, ZRV_SettingValueBase* current,
                                  ZRV_SettingValueBase* proposed, int argument);

// Something that watches a container. Constructing a user registers it with its container;
// destroying it, or the container, ends the registration.
class ZRV_SettingUser
{
public:
    explicit ZRV_SettingUser(ZRV_SettingContainer* container);
    virtual ~ZRV_SettingUser();
    ZRV_SettingUser(const ZRV_SettingUser&) = delete;
    ZRV_SettingUser& operator=(const ZRV_SettingUser&) = delete;

    virtual void OnValueChanged(const CString& name, int reason) {}
    ZRV_SettingContainer* GetContainer() const { return m_pContainer; }

private:
    friend class ZRV_SettingContainer;
    ZRV_SettingContainer* m_pContainer;
};

class CUndoDataHeader;

// The old value of one setting inside an undo group.
class CUndoData
{
public:
    CUndoData(std::unique_ptr<ZRV_SettingValueBase> copy, int setting) : m_pValue(std::move(copy)), m_nSetting(setting) {}
    virtual ~CUndoData() = default;
    virtual std::unique_ptr<CUndoData> Clone() const;
    virtual CUndoDataHeader* AsHeader() { return nullptr; }

    std::unique_ptr<ZRV_SettingValueBase> m_pValue;
    int m_nSetting;
};

// The first record of a group: who made the change, how many records follow and the caller's tag.
class CUndoDataHeader : public CUndoData
{
public:
    CUndoDataHeader(std::unique_ptr<ZRV_SettingValueBase> copy, int setting, ZRV_SettingUser* user, int tag)
        : CUndoData(std::move(copy), setting), m_pUser(user), m_nTag(tag)
    {
    }
    std::unique_ptr<CUndoData> Clone() const override;
    CUndoDataHeader* AsHeader() override { return this; }

    ZRV_SettingUser* m_pUser;
    int m_nCount = 0;
    int m_nTag;
};

class ZRV_SettingContainer
{
public:
    // Undo groups kept per stack unless SetUndoLimit says otherwise.
    static constexpr int kDefaultUndoLimit = 100;

    ZRV_SettingContainer();
    virtual ~ZRV_SettingContainer();
    ZRV_SettingContainer(const ZRV_SettingContainer&) = delete;
    ZRV_SettingContainer& operator=(const ZRV_SettingContainer&) = delete;

    // Hooks for a derived container; all empty here (ConfirmNotify allows every notification).
    virtual BOOL ConfirmNotify(ZRV_SettingUser* user, const CString& name, int reason) { return TRUE; }
    virtual void AfterNotify(ZRV_SettingUser* user, const CString& name, int reason) {}
    virtual void OnValueChanged(const CString& name, int reason) {}
    virtual void OnSettingRemoved(int userData) {}
    virtual void OnGroupRemoved(int userData) {}
    virtual void OnUndoGroupDropped(int tag) {}

    // Groups.
    BOOL AddGroups(const ZRV_NameSet& names, int userData);
    void SetActiveGroups(const ZRV_NameSet& names);
    BOOL HasGroups(const ZRV_NameSet& names) const;
    BOOL AreGroupsActive(const ZRV_NameSet& names) const;
    BOOL GroupsHaveMembers(const ZRV_NameSet& names) const;
    ZRV_NameSet GetGroupNames() const;
    ZRV_NameSet GetActiveGroupNames() const;
    ZRV_NameSet GetEmptyGroupNames() const;
    ZRV_NameSet GetGroupsWithMembers(const ZRV_NameSet& names) const;
    ZRV_NameSet ExpandGroups(const ZRV_NameSet& names, BOOL downwards, BOOL recursive) const;
    ZRV_NameSet GetGroupsOfSettings(const ZRV_NameSet& names) const;
    ZRV_NameSet GetSettingsOfGroups(const ZRV_NameSet& names) const;
    CString GetActiveGroupOfSetting(const CString& name) const;
    BOOL LinkGroups(const ZRV_NameSet& names, const CString& newName, BOOL recursive);
    using GroupCallback = void (*)(const CString& name, BOOL active, BOOL hasMembers, int userData, void* data);
    void ForEachGroup(GroupCallback callback, void* data) const;

    // Settings and values. AddSetting takes the value in any case; it is dropped on FALSE.
    BOOL AddSetting(const CString& group, const CString& name, std::unique_ptr<ZRV_SettingValueBase> value,
                    ZRV_ChangeFilter filter = nullptr, int userData = 0);
    BOOL HasSettings(const ZRV_NameSet& names) const;
    ZRV_NameSet GetSettingNames() const;
    int GetSettingUserData(const CString& name) const;
    // The current value; nullptr for an unknown name.
    const ZRV_SettingValueBase* GetValue(const CString& name) const;
    using SettingCallback = void (*)(const CString& name, const CString& activeGroup, int userData, void* data);
    void ForEachSetting(SettingCallback callback, void* data) const;
    BOOL SetValue(const CString& name, const CString& text, const CString& extra);
    BOOL SetValuePair(const CString& name, int first, int second);
    BOOL SetValueUndoable(ZRV_SettingUser* user, const CString& name, const CString& text, const CString& extra,
                          int tag);
    BOOL SetValueInUndoGroup(const CString& name, const CString& text, const CString& extra);
    // Asks the setting's filter (reason 8); FALSE without a filter or for an unknown name.
    BOOL QuerySetting(const CString& name, int argument);
    // The reason of the filter call under way; 0 outside one.
    int GetCurrentReason() const { return m_nCurrentReason; }

    // Snapshots.
    BOOL SaveSnapshot(const CString& name);
    BOOL DeleteSnapshot(const CString& name);
    BOOL IsEqualToSnapshot(BOOL& equal, const CString& name);
    BOOL CompareWithSnapshot(BOOL allEqual, BOOL& result, const CString& name, const ZRV_NameSet& names,
                             ZRV_NameSet* out);
    int RestoreFromSnapshot(const CString& name, const ZRV_NameSet& names);
    int RestoreFromSnapshotUndoable(const CString& name, const CString& mainSetting, ZRV_SettingUser* user, int tag,
                                    const ZRV_NameSet& others);

    // Undo and redo.
    BOOL Undo();
    BOOL Redo();
    using UndoStepCallback = void (*)(const CString& setting, ZRV_SettingUser* user, int tag, void* data);
    void ForEachUndoStep(UndoStepCallback callback, void* data) const;
    void ForEachRedoStep(UndoStepCallback callback, void* data) const;
    void ClearUndo();
    // Most groups each stack keeps (the open one is never dropped) and whether a change that only
    // repeats the group before it is folded into that group.
    void SetUndoLimit(int groups);
    int GetUndoLimit() const { return m_undo.maxGroups; }
    void SetUndoMerge(BOOL merge);
    BOOL GetUndoMerge() const { return m_undo.merge; }
    int GetUndoGroupCount() const { return m_undo.groupCount; }
    int GetRedoGroupCount() const { return m_redo.groupCount; }

    // Users.
    BOOL NotifyUser(ZRV_SettingUser* user, const CString& name, int reason);
    void NotifyAllUsers();
    using UserCallback = void (*)(ZRV_SettingUser* user, void* data);
    void ForEachUser(UserCallback callback, void* data) const;
    BOOL RemoveUser(ZRV_SettingUser* user);

    void Clear();

    // For callers that share a container between threads; no operation takes it itself.
    std::recursive_mutex& Lock() { return m_lock; }

private:
    friend class ZRV_SettingUser;
    friend class ZRV_SettingOutputStream;
    friend class ZRV_SettingInputStream;

    struct SettingEntry
    {
        SettingEntry() = default;
        SettingEntry(const SettingEntry& other);
        SettingEntry(SettingEntry&&) = default;
        SettingEntry& operator=(SettingEntry&&) = default;

        std::unique_ptr<ZRV_SettingValueBase> value;
        std::set<int> groups;
        ZRV_ChangeFilter filter = nullptr;
        int userData = 0;
    };

    struct GroupEntry
    {
        std::set<int> members;
        bool active = false;
        int userData = 0;
    };

    struct UndoStack
    {
        explicit UndoStack(ZRV_SettingContainer* c) : container(c) {}
        void Begin(std::unique_ptr<CUndoDataHeader> header);
        // Drops the oldest groups beyond the limit; called once the begun group holds a change.
        void Trim();
        void Merge();
        void Pop();
        void Clear();
        void ForgetUser(ZRV_SettingUser* user);
        void ForEach(UndoStepCallback callback, void* data) const;

        ZRV_SettingContainer* container;
        std::deque<std::unique_ptr<CUndoData>> entries; // front = newest
        int maxGroups = kDefaultUndoLimit;
        int groupCount = 0;
        bool merge = false;
        std::unique_ptr<CUndoDataHeader> open;
    };

    // Runs op on the value, through the setting's change filter when it has one. opFirst: op runs
    // on the proposed value before the filter is asked (Read, SetFromText, Assign), otherwise
    // after it. op's FALSE (a text that gives no value, a read that failed) ends the change with
    // the value untouched.
    template <class Op>
    BOOL Change(SettingEntry& entry, int reason, bool opFirst, Op op);
    BOOL WriteValue(int setting, ZRV_SettingOutputStream& out);
    BOOL ReadValue(int setting, ZRV_SettingInputStream& in);
    BOOL ChangeFromText(int setting, const CString& text, const CString& extra, int reason);
    BOOL UndoFrom(UndoStack& from, UndoStack& to);
    void AddUser(ZRV_SettingUser* user);
    CString SettingName(int setting) const;
    CString GroupName(int group) const;
    int FindSetting(const CString& name) const;
    int FindGroup(const CString& name) const;
    std::set<int> RelatedGroups(const std::set<int>& start, bool downwards, bool recursive) const;
    const std::vector<std::unique_ptr<ZRV_SettingValueBase>>* FindSnapshot(const CString& name) const;

    std::map<CString, int> m_snapshotIndex;
    std::map<CString, int> m_settingIndex;
    std::map<CString, int> m_groupIndex;
    std::set<ZRV_SettingUser*> m_users;
    std::vector<SettingEntry> m_settings;
    std::vector<GroupEntry> m_groups;
    std::vector<std::unique_ptr<std::vector<std::unique_ptr<ZRV_SettingValueBase>>>> m_snapshots;
    UndoStack m_undo;
    UndoStack m_redo;
    int m_nCurrentReason = 0;
    std::recursive_mutex m_lock;
};
