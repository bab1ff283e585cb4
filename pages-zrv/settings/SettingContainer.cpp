/*
 * Stores named settings and groups in vectors, with maps from name to index; undo records and
 * snapshots refer to a setting by that index, so entries are appended and keep their place until
 * Clear empties everything. Edits, saving, loading and comparing run through Change, which lets a
 * setting's filter look at a proposed copy and refuse it. An undoable edit files the old value on
 * the undo stack first, and an undo carries the group over to the redo stack with the values it is
 * about to replace. Links between groups widen the set of groups a setting belongs to.
 */
#include "SettingContainer.h"

#include "SettingStreams.h"

#include <algorithm>

// ---- users and undo records ----

ZRV_SettingUser::ZRV_SettingUser(ZRV_SettingContainer* container) : m_pContainer(container)
{
    if (m_pContainer)
        m_pContainer->AddUser(this);
}

ZRV_SettingUser::~ZRV_SettingUser()
{
    if (m_pContainer)
        m_pContainer->RemoveUser(this);
}

std::unique_ptr<CUndoData> CUndoData::Clone() const
{
    return std::make_unique<CUndoData>(m_pValue ? m_pValue->Clone() : nullptr, m_nSetting);
}

std::unique_ptr<CUndoData> CUndoDataHeader::Clone() const
{
    auto copy = std::make_unique<CUndoDataHeader>(m_pValue ? m_pValue->Clone() : nullptr, m_nSetting, m_pUser, m_nTag);
    // The constructor takes no count, so it is carried over by hand; UndoFrom relies on it,
    // because it pushes the copied records without counting them.
    copy->m_nCount = m_nCount;
    return copy;
}

// The value is owned through a unique pointer, so a copy of the entry needs its own clone; an
// entry without a value stays without one.
ZRV_SettingContainer::SettingEntry::SettingEntry(const SettingEntry& other)
    : value(other.value ? other.value->Clone() : nullptr), groups(other.groups), filter(other.filter),
      userData(other.userData)
{
}

// ---- undo stack ----

void ZRV_SettingContainer::UndoStack::Begin(std::unique_ptr<CUndoDataHeader> header)
{
    // From the front, entries holds the open group's records, then each older group as its header
    // followed by its records, newest group first. Pushing the previous header here puts it
    // directly before its own records and leaves the front free for the new group.
    if (open) {
        Merge();
        if (open)
            entries.push_front(std::move(open));
    }
    open = std::move(header);
    ++groupCount;
}

void ZRV_SettingContainer::UndoStack::Trim()
{
    // Drop the oldest groups beyond the limit, back of the queue first; the open group stays.
    while (groupCount > maxGroups && !entries.empty()) {
        // From the back, a group's records come before its header, so this loop ends when the
        // header is reached and one whole group is gone.
        while (!entries.empty()) {
            std::unique_ptr<CUndoData> last = std::move(entries.back());
            entries.pop_back();
            if (CUndoDataHeader* h = last->AsHeader()) {
                container->OnUndoGroupDropped(h->m_nTag);
                break;
            }
        }
        --groupCount;
    }
}

void ZRV_SettingContainer::UndoStack::Merge()
{
    // Drops the open group when the one before it opened with the same setting and already holds
    // an old value for each setting the open one touched. The earlier values win, so one undo goes
    // back past both: for a setting changed from 1 to 2 to 3 the groups hold 1 and 2, the group
    // with 2 goes, and undo restores 1. The surviving group is then tried against the next older
    // one.
    if (!merge)
        return;
    while (open) {
        // The group before the open one: its header sits right after the open group's records.
        const std::size_t at = std::size_t(open->m_nCount);
        // Nothing behind the open group's own records means there is no older group to merge with.
        if (at >= entries.size())
            return;
        CUndoDataHeader* older = entries[at]->AsHeader();
        if (!older || older->m_nSetting != open->m_nSetting || open->m_nCount > older->m_nCount)
            return;
        std::set<int> olderSettings{older->m_nSetting};
        for (int i = 1; i <= older->m_nCount && at + std::size_t(i) < entries.size(); ++i)
            olderSettings.insert(entries[at + std::size_t(i)]->m_nSetting);
        for (std::size_t i = 0; i < at; ++i) {
            if (!olderSettings.count(entries[i]->m_nSetting))
                return;
        }
        container->OnUndoGroupDropped(open->m_nTag);
        Pop();
    }
}

void ZRV_SettingContainer::UndoStack::Pop()
{
    // Discards the open group and its records. The next header is then at the front and becomes
    // the open group; with no older group, open stays null.
    if (!open)
        return;
    for (int i = 0; i < open->m_nCount && !entries.empty(); ++i)
        entries.pop_front();
    open.reset();
    if (!entries.empty()) {
        if (CUndoDataHeader* h = entries.front()->AsHeader()) {
            // The header changes owner: open takes it, release gives it up without deleting it,
            // and pop_front removes just the empty pointer.
            open.reset(h);
            entries.front().release();
            entries.pop_front();
        }
    }
    --groupCount;
}

void ZRV_SettingContainer::UndoStack::Clear()
{
    // Unlike Trim and Merge, this does not report the groups it drops to OnUndoGroupDropped.
    entries.clear();
    open.reset();
    groupCount = 0;
}

void ZRV_SettingContainer::UndoStack::ForgetUser(ZRV_SettingUser* user)
{
    if (open && open->m_pUser == user)
        open->m_pUser = nullptr;
    for (auto& e : entries) {
        if (CUndoDataHeader* h = e->AsHeader(); h && h->m_pUser == user)
            h->m_pUser = nullptr;
    }
}

void ZRV_SettingContainer::UndoStack::ForEach(UndoStepCallback callback, void* data) const
{
    // Steps come newest first, one call for each group, since plain records are passed over. The
    // user handed on can be null, because ForgetUser clears it.
    if (!callback || !open)
        return;
    callback(container->SettingName(open->m_nSetting), open->m_pUser, open->m_nTag, data);
    for (const auto& e : entries) {
        if (CUndoDataHeader* h = e->AsHeader())
            callback(container->SettingName(h->m_nSetting), h->m_pUser, h->m_nTag, data);
    }
}

// ---- container ----

ZRV_SettingContainer::ZRV_SettingContainer() : m_undo(this), m_redo(this) {}

ZRV_SettingContainer::~ZRV_SettingContainer()
{
    // Users outlive their container only as bystanders: they must not reach back into it.
    for (ZRV_SettingUser* user : m_users)
        user->m_pContainer = nullptr;
    m_users.clear();
    Clear();
}

void ZRV_SettingContainer::AddUser(ZRV_SettingUser* user) { m_users.insert(user); }

// Looks the number up backwards by walking the map, so the cost grows with the number of settings;
// an unknown number gives an empty string.
CString ZRV_SettingContainer::SettingName(int setting) const
{
    for (const auto& [name, number] : m_settingIndex) {
        if (number == setting)
            return name;
    }
    return CString();
}

CString ZRV_SettingContainer::GroupName(int group) const
{
    for (const auto& [name, number] : m_groupIndex) {
        if (number == group)
            return name;
    }
    return CString();
}

int ZRV_SettingContainer::FindSetting(const CString& name) const
{
    const auto it = m_settingIndex.find(name);
    return it == m_settingIndex.end() ? -1 : it->second;
}

int ZRV_SettingContainer::FindGroup(const CString& name) const
{
    const auto it = m_groupIndex.find(name);
    return it == m_groupIndex.end() ? -1 : it->second;
}

// Without a filter, op works on the stored value itself. With one, op works on a clone that is
// assigned back only if the filter accepts. When opFirst is true the filter sees the finished
// proposal, and a failing op ends the call before the filter is asked. When it is false the filter
// may adjust the clone first, and op then runs even after a refusal, which ops that only read the
// value depend on.
template <class Op>
BOOL ZRV_SettingContainer::Change(SettingEntry& entry, int reason, bool opFirst, Op op)
{
    if (!entry.value)
        return FALSE;
    if (!entry.filter)
        return op(*entry.value);
    std::unique_ptr<ZRV_SettingValueBase> proposed = entry.value->Clone();
    if (opFirst && !op(*proposed))
        return FALSE;
    m_nCurrentReason = reason;
    // The filter must not add or clear settings while it runs: entry refers into m_settings, and
    // growing that vector could leave the reference dangling.
    const BOOL accepted = entry.filter(reason, this, entry.value.get(), proposed.get(), 0);
    m_nCurrentReason = 0;
    if (!opFirst)
        op(*proposed);
    if (accepted)
        entry.value->Assign(*proposed);
    return accepted;
}

// The filter runs before the write, so it can bring the copy up to date and the stream receives
// that version, even when the filter refuses to have it stored. The index must be valid, as it is
// not checked here.
BOOL ZRV_SettingContainer::WriteValue(int setting, ZRV_SettingOutputStream& out)
{
    return Change(m_settings[std::size_t(setting)], ZRV_REASON_SAVE, false, [&](ZRV_SettingValueBase& v) {
        v.Write(out);
        return TRUE;
    });
}

// Reads before the filter is asked, so a stream that is not good after Read ends the change with
// FALSE and the filter never sees that value.
BOOL ZRV_SettingContainer::ReadValue(int setting, ZRV_SettingInputStream& in)
{
    return Change(m_settings[std::size_t(setting)], ZRV_REASON_LOAD, true, [&](ZRV_SettingValueBase& v) {
        v.Read(in);
        return in.IsGood() ? TRUE : FALSE;
    });
}

BOOL ZRV_SettingContainer::ChangeFromText(int setting, const CString& text, const CString& extra, int reason)
{
    return Change(m_settings[std::size_t(setting)], reason, true,
                  [&](ZRV_SettingValueBase& v) { return v.SetFromText(text, extra); });
}

// ---- groups ----

BOOL ZRV_SettingContainer::AddGroups(const ZRV_NameSet& names, int userData)
{
    // The first name that already exists stops the walk and gives FALSE, but groups created before
    // it stay.
    BOOL ok = TRUE;
    for (const auto& name : names) {
        if (m_groupIndex.count(name)) {
            ok = FALSE;
            break;
        }
        // Climbs through ParentPath until the path is empty or known: with "a" present, adding
        // "a.b.c" creates "a.b.c" and then "a.b", both with the same userData.
        for (CString n = name; !n.IsEmpty() && !m_groupIndex.count(n); n = ZRV::ParentPath(n)) {
            m_groupIndex[n] = int(m_groups.size());
            GroupEntry g;
            g.userData = userData;
            m_groups.push_back(g);
        }
    }
    // This is reached after a duplicate too, so a call leaves no group active and the caller has
    // to choose the active groups again.
    for (auto& g : m_groups)
        g.active = false;
    return ok;
}

void ZRV_SettingContainer::SetActiveGroups(const ZRV_NameSet& names)
{
    // The new selection replaces the old one; names without a group are ignored.
    for (auto& g : m_groups)
        g.active = false;
    for (const auto& name : names) {
        const int g = FindGroup(name);
        if (g >= 0)
            m_groups[std::size_t(g)].active = true;
    }
}

BOOL ZRV_SettingContainer::HasGroups(const ZRV_NameSet& names) const
{
    // all_of is true for an empty range, so an empty set of names needs its own answer. The next
    // two checks do the same.
    if (names.empty())
        return FALSE;
    return std::all_of(names.begin(), names.end(), [&](const CString& n) { return FindGroup(n) >= 0; });
}

BOOL ZRV_SettingContainer::AreGroupsActive(const ZRV_NameSet& names) const
{
    if (names.empty())
        return FALSE;
    return std::all_of(names.begin(), names.end(), [&](const CString& n) {
        const int g = FindGroup(n);
        return g >= 0 && m_groups[std::size_t(g)].active;
    });
}

BOOL ZRV_SettingContainer::GroupsHaveMembers(const ZRV_NameSet& names) const
{
    if (names.empty())
        return FALSE;
    return std::all_of(names.begin(), names.end(), [&](const CString& n) {
        const int g = FindGroup(n);
        // One entry in members is not enough here; each named group needs at least two.
        return g >= 0 && m_groups[std::size_t(g)].members.size() > 1;
    });
}

ZRV_NameSet ZRV_SettingContainer::GetGroupNames() const
{
    ZRV_NameSet out;
    for (const auto& [name, g] : m_groupIndex)
        out.insert(name);
    return out;
}

ZRV_NameSet ZRV_SettingContainer::GetActiveGroupNames() const
{
    ZRV_NameSet out;
    for (const auto& [name, g] : m_groupIndex) {
        if (m_groups[std::size_t(g)].active)
            out.insert(name);
    }
    return out;
}

// Judges by the groups the settings carry, not by the path: if settings sit only in "a.b" and no
// link leads to "a", then "a" counts as empty.
ZRV_NameSet ZRV_SettingContainer::GetEmptyGroupNames() const
{
    std::set<int> used;
    for (const auto& s : m_settings)
        used.insert(s.groups.begin(), s.groups.end());
    ZRV_NameSet out;
    for (const auto& [name, g] : m_groupIndex) {
        if (!used.count(g))
            out.insert(name);
    }
    return out;
}

ZRV_NameSet ZRV_SettingContainer::GetGroupsWithMembers(const ZRV_NameSet& names) const
{
    ZRV_NameSet out;
    for (const auto& name : names) {
        const int g = FindGroup(name);
        if (g >= 0 && m_groups[std::size_t(g)].members.size() > 1)
            out.insert(name);
    }
    return out;
}

// Follows member links from the start groups: downwards to the groups they list, upwards to the
// groups that list them. If C lists B and B lists A, going upwards from A gives B, and with
// recursive B and C. The start groups are left out unless a link leads back to them.
std::set<int> ZRV_SettingContainer::RelatedGroups(const std::set<int>& start, bool downwards, bool recursive) const
{
    std::set<int> result;
    std::vector<int> frontier(start.begin(), start.end());
    while (!frontier.empty()) {
        const int g = frontier.back();
        frontier.pop_back();
        std::vector<int> related;
        if (downwards) {
            related.assign(m_groups[std::size_t(g)].members.begin(), m_groups[std::size_t(g)].members.end());
        } else {
            for (std::size_t h = 0; h < m_groups.size(); ++h) {
                if (m_groups[h].members.count(g))
                    related.push_back(int(h));
            }
        }
        for (int r : related) {
            // Only a group not seen before is followed, which ends the walk even when links form a
            // circle.
            if (result.insert(r).second && recursive)
                frontier.push_back(r);
        }
    }
    return result;
}

ZRV_NameSet ZRV_SettingContainer::ExpandGroups(const ZRV_NameSet& names, BOOL downwards, BOOL recursive) const
{
    std::set<int> start;
    for (const auto& n : names) {
        const int g = FindGroup(n);
        if (g >= 0)
            start.insert(g);
    }
    ZRV_NameSet out;
    for (int g : RelatedGroups(start, downwards != FALSE, recursive != FALSE))
        out.insert(GroupName(g));
    return out;
}

ZRV_NameSet ZRV_SettingContainer::GetGroupsOfSettings(const ZRV_NameSet& names) const
{
    ZRV_NameSet out;
    for (const auto& n : names) {
        const int s = FindSetting(n);
        if (s < 0)
            continue;
        for (int g : m_settings[std::size_t(s)].groups)
            out.insert(GroupName(g));
    }
    return out;
}

ZRV_NameSet ZRV_SettingContainer::GetSettingsOfGroups(const ZRV_NameSet& names) const
{
    std::set<int> groups;
    for (const auto& n : names) {
        const int g = FindGroup(n);
        if (g >= 0)
            groups.insert(g);
    }
    ZRV_NameSet out;
    for (std::size_t s = 0; s < m_settings.size(); ++s) {
        for (int g : m_settings[s].groups) {
            if (groups.count(g)) {
                out.insert(SettingName(int(s)));
                break;
            }
        }
    }
    return out;
}

// With several active groups the first one in the set's order is returned; an unknown setting or
// no active group gives an empty string.
CString ZRV_SettingContainer::GetActiveGroupOfSetting(const CString& name) const
{
    const int s = FindSetting(name);
    if (s < 0)
        return CString();
    for (int g : m_settings[std::size_t(s)].groups) {
        if (m_groups[std::size_t(g)].active)
            return GroupName(g);
    }
    return CString();
}

BOOL ZRV_SettingContainer::LinkGroups(const ZRV_NameSet& names, const CString& newName, BOOL recursive)
{
    // A recursive link rebuilds the source's subtree under the new name, so it takes exactly one
    // source; several would compete for the same target paths. Sources that do not exist are
    // skipped without changing the TRUE result.
    if (!ZRV::IsValidName(newName) || names.empty() || (recursive && names.size() != 1))
        return FALSE;
    for (const auto& source : names) {
        if (FindGroup(source) < 0)
            continue;
        // Each pair is an existing group and its target. Linking "a" to "n" recursively, with
        // "a.b" present, gives the pairs "a" to "n" and "a.b" to "n.b".
        std::vector<std::pair<CString, CString>> pairs{{source, newName}};
        if (recursive) {
            for (const auto& [name, g] : m_groupIndex) {
                const CString rel = ZRV::RelativePath(source, name);
                if (!rel.IsEmpty())
                    pairs.emplace_back(name, newName + "." + rel);
            }
        }
        // Targets are created after the pairs are complete, because AddGroups extends the index
        // walked above. Each is looked up first, since an earlier target may have brought it in as
        // an ancestor. Creating one also clears the active flags, as AddGroups does.
        for (const auto& [from, to] : pairs) {
            if (FindGroup(to) < 0)
                AddGroups(ZRV_NameSet{to}, 0);
        }
        for (const auto& [from, to] : pairs) {
            const int src = FindGroup(from);
            const int dst = FindGroup(to);
            if (src < 0 || dst < 0)
                continue;
            // Settings already in the source join the target now; the member link recorded below
            // lets AddSetting do the same for later ones.
            for (auto& s : m_settings) {
                if (s.groups.count(src))
                    s.groups.insert(dst);
            }
            m_groups[std::size_t(dst)].members.insert(src);
        }
    }
    return TRUE;
}

void ZRV_SettingContainer::ForEachGroup(GroupCallback callback, void* data) const
{
    if (!callback)
        return;
    for (const auto& [name, g] : m_groupIndex) {
        const GroupEntry& e = m_groups[std::size_t(g)];
        callback(name, e.active, e.members.size() > 1, e.userData, data);
    }
}

// ---- settings and values ----

BOOL ZRV_SettingContainer::AddSetting(const CString& group, const CString& name,
                                      std::unique_ptr<ZRV_SettingValueBase> value, ZRV_ChangeFilter filter,
                                      int userData)
{
    // The group has to exist beforehand, and a setting name can be used once in the whole
    // container, not once per group.
    const int g = FindGroup(group);
    if (g < 0 || !value || !ZRV::IsValidName(name) || m_settingIndex.count(name))
        return FALSE;
    SettingEntry entry;
    entry.value = std::move(value);
    entry.filter = filter;
    entry.userData = userData;
    entry.groups.insert(g);
    // Groups that list g, directly or through others, receive the setting too: if B lists g and C
    // lists B, the entry ends up in g, B and C.
    for (int h : RelatedGroups({g}, false, true))
        entry.groups.insert(h);
    // The index is the vector's size before push_back, so this line has to come first.
    m_settingIndex[name] = int(m_settings.size());
    m_settings.push_back(std::move(entry));
    return TRUE;
}

BOOL ZRV_SettingContainer::HasSettings(const ZRV_NameSet& names) const
{
    if (names.empty())
        return FALSE;
    return std::all_of(names.begin(), names.end(), [&](const CString& n) { return FindSetting(n) >= 0; });
}

ZRV_NameSet ZRV_SettingContainer::GetSettingNames() const
{
    ZRV_NameSet out;
    for (const auto& [name, s] : m_settingIndex)
        out.insert(name);
    return out;
}

int ZRV_SettingContainer::GetSettingUserData(const CString& name) const
{
    const int s = FindSetting(name);
    return s < 0 ? 0 : m_settings[std::size_t(s)].userData;
}

const ZRV_SettingValueBase* ZRV_SettingContainer::GetValue(const CString& name) const
{
    const int s = FindSetting(name);
    return s < 0 ? nullptr : m_settings[std::size_t(s)].value.get();
}

void ZRV_SettingContainer::ForEachSetting(SettingCallback callback, void* data) const
{
    if (!callback)
        return;
    for (const auto& [name, s] : m_settingIndex)
        callback(name, GetActiveGroupOfSetting(name), m_settings[std::size_t(s)].userData, data);
}

// Changes the value without an undo record. For a known name OnValueChanged is called even when
// the text or the filter failed; only the result tells whether the change was made.
BOOL ZRV_SettingContainer::SetValue(const CString& name, const CString& text, const CString& extra)
{
    const int s = FindSetting(name);
    if (s < 0)
        return FALSE;
    const BOOL result = ChangeFromText(s, text, extra, ZRV_REASON_DIRECT);
    OnValueChanged(name, ZRV_REASON_DIRECT);
    return result;
}

BOOL ZRV_SettingContainer::SetValuePair(const CString& name, int first, int second)
{
    const int s = FindSetting(name);
    if (s < 0)
        return FALSE;
    // The filter is asked before the pair is set, so it decides without seeing the two new
    // numbers, and the pair is applied to whatever it left in the copy.
    const BOOL result = Change(m_settings[std::size_t(s)], ZRV_REASON_SWAP, false, [&](ZRV_SettingValueBase& v) {
        v.SetPair(first, second);
        return TRUE;
    });
    OnValueChanged(name, ZRV_REASON_SWAP);
    return result;
}

BOOL ZRV_SettingContainer::SetValueUndoable(ZRV_SettingUser* user, const CString& name, const CString& text,
                                            const CString& extra, int tag)
{
    const int s = FindSetting(name);
    if (s < 0)
        return FALSE;
    // The header itself carries the old value of the main setting, so it must be cloned before the
    // change; m_nCount counts only the further records.
    auto header = std::make_unique<CUndoDataHeader>(m_settings[std::size_t(s)].value->Clone(), s, user, tag);
    const CUndoDataHeader* group = header.get();
    m_undo.Begin(std::move(header));
    const BOOL result = ChangeFromText(s, text, extra, ZRV_REASON_UNDO_FIRST);
    // The filter may have made undoable changes of its own during the call. The group is taken
    // back only if it is still the open one and gained no records, and group is not dereferenced
    // unless it matches the open header.
    if (!result && m_undo.open.get() == group && group->m_nCount == 0) {
        // Nothing changed (a text that gives no value, a refusing filter): the group goes again,
        // so undo, redo and the groups kept stay as they were.
        m_undo.Pop();
    } else {
        m_undo.Trim();
        m_undo.Merge();
        m_redo.Clear();
    }
    OnValueChanged(name, ZRV_REASON_UNDO_FIRST);
    return result;
}

BOOL ZRV_SettingContainer::SetValueInUndoGroup(const CString& name, const CString& text, const CString& extra)
{
    const int s = FindSetting(name);
    if (s < 0 || !m_undo.open)
        return FALSE;
    // Records enter at the front, so a group's latest change is entries[0]. No new group is
    // counted here, and one undo takes this change back together with the header's.
    m_undo.entries.push_front(std::make_unique<CUndoData>(m_settings[std::size_t(s)].value->Clone(), s));
    const CUndoData* record = m_undo.entries.front().get();
    CUndoDataHeader* group = m_undo.open.get();
    ++group->m_nCount;
    const BOOL result = ChangeFromText(s, text, extra, ZRV_REASON_UNDO_GROUP);
    // Both pointers are compared so that only this call's own record is removed, and only while it
    // is still the newest one in the same group.
    if (!result && m_undo.open.get() == group && !m_undo.entries.empty() && m_undo.entries.front().get() == record) {
        // A failed change adds no record and leaves what could be redone.
        m_undo.entries.pop_front();
        --group->m_nCount;
    } else {
        // Any undoable change ends what could be redone.
        m_redo.Clear();
    }
    OnValueChanged(name, ZRV_REASON_UNDO_GROUP);
    return result;
}

// Asks the filter a question without proposing a value: the proposed pointer is null, so a filter
// has to check the reason before using it. Without a filter the answer is FALSE.
BOOL ZRV_SettingContainer::QuerySetting(const CString& name, int argument)
{
    const int s = FindSetting(name);
    if (s < 0)
        return FALSE;
    SettingEntry& e = m_settings[std::size_t(s)];
    if (!e.filter)
        return FALSE;
    m_nCurrentReason = ZRV_REASON_QUERY;
    const BOOL result = e.filter(ZRV_REASON_QUERY, this, e.value.get(), nullptr, argument);
    m_nCurrentReason = 0;
    return result;
}

// ---- snapshots ----

const std::vector<std::unique_ptr<ZRV_SettingValueBase>>* ZRV_SettingContainer::FindSnapshot(
    const CString& name) const
{
    const auto it = m_snapshotIndex.find(name);
    if (it == m_snapshotIndex.end())
        return nullptr;
    return m_snapshots[std::size_t(it->second)].get();
}

BOOL ZRV_SettingContainer::SaveSnapshot(const CString& name)
{
    // Clones are stored in the order of m_settings, so position s belongs to setting s. Settings
    // added later have no position in the snapshot, which is why its users compare indices with
    // its size. Saving under a known name replaces the old copies in the same slot.
    auto copies = std::make_unique<std::vector<std::unique_ptr<ZRV_SettingValueBase>>>();
    for (const auto& s : m_settings)
        copies->push_back(s.value->Clone());
    const auto it = m_snapshotIndex.find(name);
    if (it != m_snapshotIndex.end()) {
        m_snapshots[std::size_t(it->second)] = std::move(copies);
    } else {
        m_snapshotIndex[name] = int(m_snapshots.size());
        m_snapshots.push_back(std::move(copies));
    }
    return TRUE;
}

BOOL ZRV_SettingContainer::DeleteSnapshot(const CString& name)
{
    const auto it = m_snapshotIndex.find(name);
    if (it == m_snapshotIndex.end())
        return FALSE;
    // The slot stays in the vector as an empty pointer, because removing it would shift the
    // indices kept for other snapshots.
    m_snapshots[std::size_t(it->second)].reset();
    m_snapshotIndex.erase(it);
    return TRUE;
}

// The return value only says whether the snapshot exists; equal is left alone when it does not.
// Settings added after the snapshot are not compared.
BOOL ZRV_SettingContainer::IsEqualToSnapshot(BOOL& equal, const CString& name)
{
    const auto* snap = FindSnapshot(name);
    if (!snap)
        return FALSE;
    equal = TRUE;
    for (std::size_t s = 0; s < snap->size() && s < m_settings.size(); ++s) {
        BOOL same = FALSE;
        // Comparing through Change lets the filter refresh the copy first, so the comparison sees
        // current data. If the filter accepts, that refreshed copy also becomes the stored value.
        Change(m_settings[s], ZRV_REASON_SWAP, false, [&](ZRV_SettingValueBase& v) {
            same = v.IsEqual(*(*snap)[s]);
            return TRUE;
        });
        if (!same)
            equal = FALSE;
    }
    return TRUE;
}

BOOL ZRV_SettingContainer::CompareWithSnapshot(BOOL allEqual, BOOL& result, const CString& name,
                                               const ZRV_NameSet& names, ZRV_NameSet* out)
{
    const auto* snap = FindSnapshot(name);
    if (!snap)
        return FALSE;
    if (out)
        out->clear();
    result = TRUE;
    for (const auto& n : names) {
        const int s = FindSetting(n);
        if (s < 0 || std::size_t(s) >= snap->size())
            continue;
        BOOL same = FALSE;
        Change(m_settings[std::size_t(s)], ZRV_REASON_SWAP, false, [&](ZRV_SettingValueBase& v) {
            same = v.IsEqual(*(*snap)[std::size_t(s)]);
            return TRUE;
        });
        // With allEqual the names that differ are collected, otherwise the names that match. If A
        // matches and B differs, result is FALSE both ways, with B in out in the first case and A
        // in the second. Skipped names leave result as it is, so it stays TRUE when nothing could
        // be compared.
        if (allEqual ? !same : same) {
            result = FALSE;
            if (out)
                out->insert(n);
        }
    }
    return TRUE;
}

int ZRV_SettingContainer::RestoreFromSnapshot(const CString& name, const ZRV_NameSet& names)
{
    const auto* snap = FindSnapshot(name);
    if (!snap)
        return -1;
    int count = 0;
    for (const auto& n : names) {
        const int s = FindSetting(n);
        if (s < 0 || std::size_t(s) >= snap->size())
            continue;
        const ZRV_SettingValueBase& copy = *(*snap)[std::size_t(s)];
        // Values go back as text through SetValue, so filters can refuse single settings; count
        // holds the accepted ones, and -1 is kept for a missing snapshot.
        if (SetValue(n, copy.GetText(), copy.m_strText))
            ++count;
    }
    if (count > 0) {
        // SetValue recorded nothing, so the old undo and redo steps no longer lead to or from the
        // present values.
        ClearUndo();
        NotifyAllUsers();
    }
    return count;
}

int ZRV_SettingContainer::RestoreFromSnapshotUndoable(const CString& name, const CString& mainSetting,
                                                      ZRV_SettingUser* user, int tag, const ZRV_NameSet& others)
{
    const auto* snap = FindSnapshot(name);
    if (!snap)
        return -1;
    // The others join the group the main setting opens; without that group they would be filed
    // into an earlier, unrelated change.
    const int main = FindSetting(mainSetting);
    if (main < 0 || std::size_t(main) >= snap->size())
        return 0;
    int count = 0;
    const ZRV_SettingValueBase& mainCopy = *(*snap)[std::size_t(main)];
    if (SetValueUndoable(user, mainSetting, mainCopy.GetText(), mainCopy.m_strText, tag))
        ++count;
    for (const auto& n : others) {
        const int s = FindSetting(n);
        // The main setting is passed over if it is also listed among the others, so it is not
        // tried twice.
        if (s < 0 || s == main || std::size_t(s) >= snap->size())
            continue;
        const ZRV_SettingValueBase& copy = *(*snap)[std::size_t(s)];
        // When the main setting's change failed it opened no group: the first other that
        // changes opens this restore's group.
        const BOOL changed = count > 0 ? SetValueInUndoGroup(n, copy.GetText(), copy.m_strText)
                                       : SetValueUndoable(user, n, copy.GetText(), copy.m_strText, tag);
        if (changed)
            ++count;
    }
    if (count > 0)
        NotifyUser(user, mainSetting, tag);
    return count;
}

// ---- undo and redo ----

BOOL ZRV_SettingContainer::UndoFrom(UndoStack& from, UndoStack& to)
{
    if (!from.open)
        return FALSE;
    CUndoDataHeader& group = *from.open;
    // These are copied out because from.Pop() destroys the header before the user is notified.
    const int first = group.m_nSetting;
    ZRV_SettingUser* user = group.m_pUser;
    const int tag = group.m_nTag;
    const int count = std::min(group.m_nCount, int(from.entries.size()));

    // The opposite stack gets a copy of the group, records in the same order.
    std::unique_ptr<CUndoData> headerCopy = group.Clone();
    // Begin has to come before the records are pushed: it files the previous header at the front,
    // and records pushed earlier would end up in that older group. The cast holds because a
    // header's Clone creates a header.
    to.Begin(std::unique_ptr<CUndoDataHeader>(static_cast<CUndoDataHeader*>(headerCopy.release())));
    // The new group's records are not in entries yet, so only older groups can be dropped.
    to.Trim();
    for (int i = count - 1; i >= 0; --i)
        to.entries.push_front(from.entries[std::size_t(i)]->Clone());

    // The copy takes the current values. Swapping in the order the changes were made (header,
    // then records oldest first) leaves each record holding the value that followed it, so a
    // setting changed twice in one group comes back to its latest value, not an intermediate one.
    const auto swapIn = [&](CUndoData& rec) {
        if (rec.m_nSetting < 0 || std::size_t(rec.m_nSetting) >= m_settings.size() || !rec.m_pValue)
            return;
        Change(m_settings[std::size_t(rec.m_nSetting)], ZRV_REASON_SWAP, false, [&](ZRV_SettingValueBase& v) {
            v.Swap(*rec.m_pValue);
            return TRUE;
        });
    };
    // Take a setting changed from 1 to 2 to 3 in one group: the header holds 1, the record 2. The
    // header swap leaves 3 in the copy and 1 in the setting; the record swap leaves 1 in the copy
    // and 2 in the setting. A later redo applies the record's 1 and then the header's 3.
    swapIn(*to.open);
    for (int i = count - 1; i >= 0; --i)
        swapIn(*to.entries[std::size_t(i)]);

    // Old values back, newest record first and the header last.
    const auto restore = [&](CUndoData& rec) {
        if (rec.m_nSetting < 0 || std::size_t(rec.m_nSetting) >= m_settings.size() || !rec.m_pValue)
            return;
        Change(m_settings[std::size_t(rec.m_nSetting)], ZRV_REASON_UNDO_REDO, true, [&](ZRV_SettingValueBase& v) {
            v.Assign(*rec.m_pValue);
            return TRUE;
        });
        OnValueChanged(CString(), ZRV_REASON_UNDO_REDO);
    };
    for (int i = 0; i < count; ++i)
        restore(*from.entries[std::size_t(i)]);
    // The header holds the oldest value of its setting, so applying it last lets it win over any
    // record of the same setting.
    restore(group);

    from.Pop();
    // The user receives the group's tag in the reason argument. The result says whether a
    // registered user was told: with a null or removed user the step is still undone, but FALSE
    // comes back.
    return NotifyUser(user, SettingName(first), tag);
}

BOOL ZRV_SettingContainer::Undo() { return UndoFrom(m_undo, m_redo); }

BOOL ZRV_SettingContainer::Redo() { return UndoFrom(m_redo, m_undo); }

void ZRV_SettingContainer::ForEachUndoStep(UndoStepCallback callback, void* data) const
{
    m_undo.ForEach(callback, data);
}

void ZRV_SettingContainer::ForEachRedoStep(UndoStepCallback callback, void* data) const
{
    m_redo.ForEach(callback, data);
}

void ZRV_SettingContainer::ClearUndo()
{
    m_undo.Clear();
    m_redo.Clear();
}

void ZRV_SettingContainer::SetUndoLimit(int groups)
{
    // Groups beyond a lowered limit stay until the next Trim, which runs when a further step is
    // filed.
    m_undo.maxGroups = groups;
    m_redo.maxGroups = groups;
}

void ZRV_SettingContainer::SetUndoMerge(BOOL merge)
{
    m_undo.merge = merge != FALSE;
    m_redo.merge = merge != FALSE;
}

// ---- users ----

BOOL ZRV_SettingContainer::NotifyUser(ZRV_SettingUser* user, const CString& name, int reason)
{
    // Membership is tested before the pointer is used, so NotifyAllUsers can pass users from its
    // copied set that were removed in the meantime.
    if (!user || !m_users.count(user))
        return FALSE;
    if (ConfirmNotify(user, name, reason))
        user->OnValueChanged(name, reason);
    // This runs even when ConfirmNotify held the notification back.
    AfterNotify(user, name, reason);
    return TRUE;
}

void ZRV_SettingContainer::NotifyAllUsers()
{
    // A user may remove itself (or others) while it is told.
    const std::set<ZRV_SettingUser*> users = m_users;
    for (ZRV_SettingUser* user : users)
        NotifyUser(user, CString(), ZRV_REASON_RESTORED);
}

void ZRV_SettingContainer::ForEachUser(UserCallback callback, void* data) const
{
    if (!callback)
        return;
    const std::set<ZRV_SettingUser*> users = m_users;
    for (ZRV_SettingUser* user : users)
        callback(user, data);
}

BOOL ZRV_SettingContainer::RemoveUser(ZRV_SettingUser* user)
{
    if (!user || !m_users.erase(user))
        return FALSE;
    // With the pointer cleared, the user's destructor will not call back into the container.
    user->m_pContainer = nullptr;
    // Undo steps keep no pointer to a user that may be gone.
    m_undo.ForgetUser(user);
    m_redo.ForgetUser(user);
    return TRUE;
}

void ZRV_SettingContainer::Clear()
{
    // Undo records go with the settings, since their numbers would otherwise point at whatever is
    // added next. Registered users stay registered.
    ClearUndo();
    m_snapshotIndex.clear();
    m_settingIndex.clear();
    m_groupIndex.clear();
    // The name maps are already empty when these hooks run, so a lookup by name finds nothing;
    // userData is what identifies the removed item.
    for (const auto& g : m_groups)
        OnGroupRemoved(g.userData);
    for (const auto& s : m_settings)
        OnSettingRemoved(s.userData);
    m_groups.clear();
    m_settings.clear();
    m_snapshots.clear();
}
