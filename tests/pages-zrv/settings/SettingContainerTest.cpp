/*
 * Exercises the setting container through its public calls: groups and links between them,
 * filtered value changes, undo and redo, snapshots, and users that register and leave. Recording
 * subclasses collect the callbacks, so a test can compare what was reported as well as what was
 * stored. Many tests start from one group with three settings, whose values 1, 2 and c0 are the
 * baseline that undo and restore return to. SetValueUndoable opens an undo group,
 * SetValueInUndoGroup adds to the latest one, and Undo and Redo move whole groups between two
 * lists.
 */
#include "pages-zrv/settings/SettingContainer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores the arguments of each callback in call order, so a test can look at the last report or
// count them all.
class RecordingContainer : public ZRV_SettingContainer
{
public:
    // Receives the tag of a group pushed out by the undo limit, and also the tag of a change that
    // was merged into an earlier group.
    void OnUndoGroupDropped(int tag) override { dropped.push_back(tag); }
    void OnValueChanged(const CString& name, int reason) override { changes.emplace_back(name, reason); }
    void OnSettingRemoved(int userData) override { removedSettings.push_back(userData); }
    void OnGroupRemoved(int userData) override { removedGroups.push_back(userData); }
    std::vector<int> dropped;
    std::vector<std::pair<CString, int>> changes;
    std::vector<int> removedSettings;
    std::vector<int> removedGroups;
};

// Stands for whoever makes a change. The container tells it about undo, redo and restores, and
// undo steps refer to it until it is destroyed.
class RecordingUser : public ZRV_SettingUser
{
public:
    using ZRV_SettingUser::ZRV_SettingUser;
    // On undo the number is the tag given with the change, for example 7 for a change filed with
    // tag 7. An empty name with 0 is the general notice that names no single setting.
    void OnValueChanged(const CString& name, int reason) override { told.emplace_back(name, reason); }
    std::vector<std::pair<CString, int>> told;
};

// Expects a container that does not have the group cam yet. The group has to come first, because a
// setting is refused when its group is unknown.
void AddThree(ZRV_SettingContainer& c)
{
    c.AddGroups({"cam"}, 0);
    c.AddSetting("cam", "cam.a", std::make_unique<ZRV_IntSettingValue>(1));
    c.AddSetting("cam", "cam.b", std::make_unique<ZRV_IntSettingValue>(2));
    c.AddSetting("cam", "cam.c", std::make_unique<ZRV_StringSettingValue>(CString("c0")));
}

// The value is dereferenced unchecked, so the name must belong to a registered setting.
CString Text(const ZRV_SettingContainer& c, const char* name) { return c.GetValue(name)->GetText(); }

} // namespace

TEST(SettingContainer, GroupsRegisterTheirAncestorsAndRefuseDuplicates)
{
    ZRV_SettingContainer c;
    EXPECT_TRUE(c.AddGroups({"cam.video.in"}, 5));
    EXPECT_EQ(c.GetGroupNames(), (ZRV_NameSet{"cam", "cam.video", "cam.video.in"}));
    // cam.video was never added by name, but it exists as an ancestor of cam.video.in and
    // therefore counts as a duplicate.
    EXPECT_FALSE(c.AddGroups({"cam.video"}, 0));
    EXPECT_TRUE(c.HasGroups({"cam", "cam.video"}));
    // An empty set is answered with false, not treated as trivially present; one unknown name
    // among known ones also gives false.
    EXPECT_FALSE(c.HasGroups({}));
    EXPECT_FALSE(c.HasGroups({"cam", "lens"}));

    // The unknown name is dropped without making the rest of the call fail.
    c.SetActiveGroups({"cam.video", "nope"});
    EXPECT_EQ(c.GetActiveGroupNames(), (ZRV_NameSet{"cam.video"}));
    EXPECT_TRUE(c.AreGroupsActive({"cam.video"}));
    // cam is the parent of an active group, yet it is not active itself: activity does not spread
    // to ancestors.
    EXPECT_FALSE(c.AreGroupsActive({"cam.video", "cam"}));
    // Registering more groups leaves every group inactive.
    EXPECT_TRUE(c.AddGroups({"lens"}, 0));
    EXPECT_TRUE(c.GetActiveGroupNames().empty());
}

TEST(SettingContainer, AddSettingNeedsAKnownGroupAndANewValidName)
{
    ZRV_SettingContainer c;
    c.AddGroups({"cam"}, 0);
    EXPECT_TRUE(c.AddSetting("cam", "cam.a", std::make_unique<ZRV_IntSettingValue>(1), nullptr, 9));
    // Refused in turn: an unknown group, a name already taken, an empty component between two
    // dots, and a missing value. The name set checked afterwards shows that none of them was
    // registered.
    EXPECT_FALSE(c.AddSetting("lens", "lens.a", std::make_unique<ZRV_IntSettingValue>(1)));
    EXPECT_FALSE(c.AddSetting("cam", "cam.a", std::make_unique<ZRV_IntSettingValue>(1)));
    EXPECT_FALSE(c.AddSetting("cam", "cam..b", std::make_unique<ZRV_IntSettingValue>(1)));
    EXPECT_FALSE(c.AddSetting("cam", "cam.b", nullptr));
    EXPECT_EQ(c.GetSettingNames(), (ZRV_NameSet{"cam.a"}));
    EXPECT_EQ(c.GetSettingUserData("cam.a"), 9);
    // An unknown setting reads as 0, so a caller cannot tell it from a setting stored with user
    // data 0.
    EXPECT_EQ(c.GetSettingUserData("x"), 0);
    EXPECT_EQ(c.GetEmptyGroupNames(), ZRV_NameSet{});
}

TEST(SettingContainer, LinkedGroupsShareSettingsRecursively)
{
    ZRV_SettingContainer c;
    c.AddGroups({"cam", "cam.in", "lens"}, 0);
    c.AddSetting("cam", "cam.gain", std::make_unique<ZRV_IntSettingValue>(1));
    c.AddSetting("cam.in", "cam.in.level", std::make_unique<ZRV_IntSettingValue>(2));

    EXPECT_FALSE(c.LinkGroups({"cam", "lens"}, "view", TRUE)); // recursive needs one source
    EXPECT_FALSE(c.LinkGroups({"cam"}, "bad..name", FALSE));
    EXPECT_FALSE(c.LinkGroups({}, "view", FALSE));
    // The recursive link mirrors the subtree of its source: cam.in below cam produces view.in
    // below view.
    ASSERT_TRUE(c.LinkGroups({"cam"}, "view", TRUE));

    EXPECT_TRUE(c.HasGroups({"view", "view.in"}));
    // A setting belongs to its own group only. cam.in.level shows up under view.in and not under
    // view, just as it sits in cam.in and not in cam.
    EXPECT_EQ(c.GetSettingsOfGroups({"view"}), (ZRV_NameSet{"cam.gain"}));
    EXPECT_EQ(c.GetSettingsOfGroups({"view.in"}), (ZRV_NameSet{"cam.in.level"}));
    EXPECT_EQ(c.GetGroupsOfSettings({"cam.gain"}), (ZRV_NameSet{"cam", "view"}));
    // With TRUE as second argument the expansion goes from a linked group to its sources, with
    // FALSE from a source to the groups linked to it.
    EXPECT_EQ(c.ExpandGroups({"view"}, TRUE, FALSE), (ZRV_NameSet{"cam"}));
    EXPECT_EQ(c.ExpandGroups({"cam"}, FALSE, FALSE), (ZRV_NameSet{"view"}));

    // A later link makes a chain; a setting added below follows it upwards.
    ASSERT_TRUE(c.LinkGroups({"view"}, "all", FALSE));
    // TRUE as third argument follows the chain to its end: cam leads to view, and view leads to
    // all. The same call with FALSE stopped at view.
    EXPECT_EQ(c.ExpandGroups({"cam"}, FALSE, TRUE), (ZRV_NameSet{"all", "view"}));
    ASSERT_TRUE(c.AddSetting("cam", "cam.iris", std::make_unique<ZRV_IntSettingValue>(0)));
    EXPECT_EQ(c.GetGroupsOfSettings({"cam.iris"}), (ZRV_NameSet{"all", "cam", "view"}));
    // view and all own no settings directly but reach some through their links, so only lens
    // counts as empty.
    EXPECT_EQ(c.GetEmptyGroupNames(), (ZRV_NameSet{"lens"}));

    // More than one member group counts as "having members".
    EXPECT_FALSE(c.GroupsHaveMembers({"view"}));
    ASSERT_TRUE(c.LinkGroups({"lens"}, "view", FALSE));
    EXPECT_TRUE(c.GroupsHaveMembers({"view"}));
    // all has only view as a member, and x is not registered, so both are left out.
    EXPECT_EQ(c.GetGroupsWithMembers({"view", "all", "x"}), (ZRV_NameSet{"view"}));

    c.SetActiveGroups({"view"});
    // cam.gain is in cam and in view, and the active one of the two is returned. cam.in.level is
    // reached through view.in, which is not active although its parent is, so the answer is empty.
    EXPECT_EQ(c.GetActiveGroupOfSetting("cam.gain"), "view");
    EXPECT_EQ(c.GetActiveGroupOfSetting("cam.in.level"), "");
}

TEST(SettingContainer, SetValueRunsThroughTheFilterAndRefusesBadText)
{
    RecordingContainer c;
    AddThree(c);
    // The third argument is kept with the value as m_strText and takes no part in parsing the
    // number.
    EXPECT_TRUE(c.SetValue("cam.a", "17", "dB"));
    EXPECT_EQ(Text(c, "cam.a"), "17");
    EXPECT_EQ(c.GetValue("cam.a")->m_strText, "dB");
    // The whole text must be a number. Trailing characters refuse the change, and the old value 17
    // stays.
    EXPECT_FALSE(c.SetValue("cam.a", "17x", ""));
    EXPECT_EQ(Text(c, "cam.a"), "17");
    EXPECT_FALSE(c.SetValue("cam.zz", "1", ""));
    // An integer setting takes the first number of the pair. The change is reported with its own
    // reason, which the check of the last recorded change relies on.
    EXPECT_TRUE(c.SetValuePair("cam.b", 8, 3));
    EXPECT_EQ(Text(c, "cam.b"), "8");
    EXPECT_EQ(c.changes.back(), std::make_pair(CString("cam.b"), int(ZRV_REASON_SWAP)));

    ZRV_SettingContainer f;
    f.AddGroups({"g"}, 0);
    f.AddSetting("g", "g.even", std::make_unique<ZRV_IntSettingValue>(0),
                 [](int reason, ZRV_SettingContainer*, ZRV_SettingValueBase*, ZRV_SettingValueBase* proposed, int arg) {
                     // One filter serves both queries and changes, so the reason must be tested
                     // first: a query is answered from arg alone, and only a change reads the
                     // proposed value.
                     if (reason == ZRV_REASON_QUERY)
                         return arg == 42 ? TRUE : FALSE;
                     return static_cast<ZRV_IntSettingValue*>(proposed)->Get() % 2 == 0 ? TRUE : FALSE;
                 });
    EXPECT_TRUE(f.SetValue("g.even", "4", ""));
    EXPECT_FALSE(f.SetValue("g.even", "5", ""));
    EXPECT_EQ(Text(f, "g.even"), "4");
    EXPECT_TRUE(f.QuerySetting("g.even", 42));
    EXPECT_FALSE(f.QuerySetting("g.even", 1));
    EXPECT_FALSE(c.QuerySetting("cam.a", 42)); // no filter
}

TEST(SettingContainer, RepeatedChangeOfOneSettingMergesIntoOneUndoGroup)
{
    RecordingContainer c;
    AddThree(c);
    RecordingUser user(&c);
    c.SetUndoMerge(TRUE);
    // The first change, from 1 to 10, opens a group with tag 1. The second, by the same user to
    // the same setting, joins it, and its own tag 2 is reported as dropped. One Undo then goes
    // from 11 straight back to 1.
    EXPECT_TRUE(c.SetValueUndoable(&user, "cam.a", "10", "", 1));
    EXPECT_TRUE(c.SetValueUndoable(&user, "cam.a", "11", "", 2));
    EXPECT_EQ(c.GetUndoGroupCount(), 1);
    EXPECT_EQ(c.dropped, std::vector<int>{2});
    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.a"), "1");
    EXPECT_EQ(c.GetUndoGroupCount(), 0);
    EXPECT_FALSE(c.Undo());

    // Without merging each change stays its own step.
    c.SetUndoMerge(FALSE);
    c.SetValueUndoable(&user, "cam.a", "10", "", 1);
    c.SetValueUndoable(&user, "cam.a", "11", "", 2);
    EXPECT_EQ(c.GetUndoGroupCount(), 2);
}

TEST(SettingContainer, UndoLimitDropsTheOldestGroupWithItsTag)
{
    RecordingContainer c;
    AddThree(c);
    c.SetUndoLimit(2);
    // With a limit of 2, tags 101 and 102 fit. Filing 103 pushes out the oldest group, and its tag
    // is reported so that data tied to it can be released.
    c.SetValueUndoable(nullptr, "cam.a", "10", "", 101);
    c.SetValueUndoable(nullptr, "cam.b", "20", "", 102);
    EXPECT_TRUE(c.dropped.empty());
    c.SetValueUndoable(nullptr, "cam.c", "c1", "", 103);
    EXPECT_EQ(c.dropped, std::vector<int>{101});
    EXPECT_EQ(c.GetUndoGroupCount(), 2);

    std::vector<std::pair<CString, int>> steps;
    // Steps are visited from newest to oldest, hence 103 before 102. The result vector travels
    // through the untyped data argument and is cast back in the callback.
    c.ForEachUndoStep(
        [](const CString& name, ZRV_SettingUser*, int tag, void* data) {
            static_cast<std::vector<std::pair<CString, int>>*>(data)->emplace_back(name, tag);
        },
        &steps);
    EXPECT_EQ(steps, (std::vector<std::pair<CString, int>>{{"cam.c", 103}, {"cam.b", 102}}));
}

TEST(SettingContainer, UndoAndRedoRoundTripAGroupOfChanges)
{
    RecordingContainer c;
    AddThree(c);
    RecordingUser user(&c);
    c.SetValueUndoable(&user, "cam.c", "before", "", 1);
    // One group: a first change, two more settings, and the first setting changed again.
    ASSERT_TRUE(c.SetValueUndoable(&user, "cam.a", "10", "", 7));
    ASSERT_TRUE(c.SetValueInUndoGroup("cam.b", "20", ""));
    ASSERT_TRUE(c.SetValueInUndoGroup("cam.c", "after", ""));
    // cam.a is already in this group with 1 as its old value. The second change must not replace
    // that with 10: undo has to return to 1, while redo has to end at 12.
    ASSERT_TRUE(c.SetValueInUndoGroup("cam.a", "12", ""));
    EXPECT_EQ(c.GetUndoGroupCount(), 2);

    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.a"), "1");
    EXPECT_EQ(Text(c, "cam.b"), "2");
    EXPECT_EQ(Text(c, "cam.c"), "before");
    // The notice names the setting that opened the group, with the group's tag, even though three
    // settings went back.
    EXPECT_EQ(user.told.back(), std::make_pair(CString("cam.a"), 7));
    EXPECT_EQ(c.GetRedoGroupCount(), 1);

    EXPECT_TRUE(c.Redo());
    EXPECT_EQ(Text(c, "cam.a"), "12");
    EXPECT_EQ(Text(c, "cam.b"), "20");
    EXPECT_EQ(Text(c, "cam.c"), "after");
    EXPECT_EQ(c.GetRedoGroupCount(), 0);

    // And once more both ways.
    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.a"), "1");
    // The second undo takes back the earlier group, so cam.c goes from before to c0.
    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.c"), "c0");
    EXPECT_TRUE(c.Redo());
    // Redo replays the groups in their original order: first cam.c to before, then the group that
    // ends with cam.a at 12 and cam.c at after.
    EXPECT_TRUE(c.Redo());
    EXPECT_EQ(Text(c, "cam.a"), "12");
    EXPECT_EQ(Text(c, "cam.c"), "after");
    EXPECT_FALSE(c.Redo());
}

TEST(SettingContainer, NewChangeAfterUndoEmptiesRedo)
{
    ZRV_SettingContainer c;
    AddThree(c);
    EXPECT_FALSE(c.SetValueInUndoGroup("cam.a", "5", "")); // no group yet
    c.SetValueUndoable(nullptr, "cam.a", "10", "", 1);
    c.Undo();
    EXPECT_EQ(c.GetRedoGroupCount(), 1);
    // The undone change of cam.a can no longer follow the current state once cam.b has changed, so
    // its redo group is discarded and cam.a stays at 1.
    c.SetValueUndoable(nullptr, "cam.b", "20", "", 2);
    EXPECT_EQ(c.GetRedoGroupCount(), 0);
    EXPECT_FALSE(c.Redo());
    EXPECT_EQ(Text(c, "cam.a"), "1");
}

TEST(SettingContainer, SnapshotsCompareAndRestore)
{
    RecordingContainer c;
    AddThree(c);
    RecordingUser user(&c);
    ASSERT_TRUE(c.SaveSnapshot("s"));
    c.SetValue("cam.a", "10", "");
    c.SetValue("cam.c", "c1", "x");
    c.SetValueUndoable(&user, "cam.b", "20", "", 3);

    // The return value tells whether the snapshot exists; the answer itself comes back through the
    // argument. Starting from TRUE proves that the call writes it.
    BOOL equal = TRUE;
    ASSERT_TRUE(c.IsEqualToSnapshot(equal, "s"));
    EXPECT_FALSE(equal);
    BOOL result = FALSE;
    ZRV_NameSet out;
    // TRUE asks whether all named settings are equal to the snapshot, and out receives those that
    // are not. The unknown zz is skipped and does not appear in out.
    ASSERT_TRUE(c.CompareWithSnapshot(TRUE, result, "s", {"cam.a", "cam.b", "cam.c", "zz"}, &out));
    EXPECT_FALSE(result);
    EXPECT_EQ(out, (ZRV_NameSet{"cam.a", "cam.b", "cam.c"}));
    // FALSE asks the opposite question, whether all named settings differ. Nothing breaks that
    // condition, so out ends up empty, which also shows that its earlier contents are replaced.
    ASSERT_TRUE(c.CompareWithSnapshot(FALSE, result, "s", {"cam.a", "cam.b"}, &out));
    EXPECT_TRUE(result); // all different
    EXPECT_TRUE(out.empty());

    // The result counts the settings restored, so zz adds nothing and the total is 2.
    EXPECT_EQ(c.RestoreFromSnapshot("s", {"cam.a", "cam.c", "zz"}), 2);
    EXPECT_EQ(Text(c, "cam.a"), "1");
    EXPECT_EQ(Text(c, "cam.c"), "c0");
    // A plain restore empties the undo list, even though the only filed change was to cam.b, which
    // was not among the restored names.
    EXPECT_EQ(c.GetUndoGroupCount(), 0);
    EXPECT_EQ(user.told.back(), std::make_pair(CString(), 0));

    ASSERT_TRUE(c.DeleteSnapshot("s"));
    EXPECT_FALSE(c.DeleteSnapshot("s"));
    // -1 stands for a missing snapshot, as distinct from 0 for a snapshot from which nothing was
    // restored.
    EXPECT_EQ(c.RestoreFromSnapshot("s", {"cam.a"}), -1);
    EXPECT_FALSE(c.IsEqualToSnapshot(equal, "s"));
}

TEST(SettingContainer, UndoableRestoreFormsOneGroup)
{
    ZRV_SettingContainer c;
    AddThree(c);
    RecordingUser user(&c);
    c.SaveSnapshot("s");
    c.SetValue("cam.a", "10", "");
    c.SetValue("cam.b", "20", "");
    c.SetValueUndoable(&user, "cam.c", "c1", "", 1);

    // A main setting the snapshot does not know restores nothing and files nothing into the
    // group of the earlier change.
    EXPECT_EQ(c.RestoreFromSnapshotUndoable("s", "zz", &user, 9, {"cam.a"}), 0);
    EXPECT_EQ(Text(c, "cam.a"), "10");

    // The main setting and the extra one are restored as a single group filed under the main name
    // with tag 9, which is what the user is told.
    EXPECT_EQ(c.RestoreFromSnapshotUndoable("s", "cam.a", &user, 9, {"cam.b"}), 2);
    EXPECT_EQ(Text(c, "cam.a"), "1");
    EXPECT_EQ(Text(c, "cam.b"), "2");
    EXPECT_EQ(user.told.back(), std::make_pair(CString("cam.a"), 9));
    // Undoing the restore brings back 10 and 20, the values just before it. cam.c keeps c1 because
    // that change is in an older group.
    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.a"), "10");
    EXPECT_EQ(Text(c, "cam.b"), "20");
    EXPECT_EQ(Text(c, "cam.c"), "c1");
    EXPECT_EQ(c.RestoreFromSnapshotUndoable("nope", "cam.a", &user, 9, {}), -1);
}

TEST(SettingContainer, UsersComeAndGoSafely)
{
    // Held by pointer so that the container can be destroyed while a registered user is still
    // alive.
    auto c = std::make_unique<RecordingContainer>();
    AddThree(*c);
    auto user = std::make_unique<RecordingUser>(c.get());
    RecordingUser other(c.get());
    int count = 0;
    c->ForEachUser([](ZRV_SettingUser*, void* n) { ++*static_cast<int*>(n); }, &count);
    EXPECT_EQ(count, 2);

    c->SetValueUndoable(user.get(), "cam.a", "10", "", 1);
    user.reset(); // leaves the container, and its undo step no longer names it
    // A marker that is not null, used only for comparison and never dereferenced. It shows that
    // the callback really ran and wrote null.
    ZRV_SettingUser* named = reinterpret_cast<ZRV_SettingUser*>(1);
    c->ForEachUndoStep([](const CString&, ZRV_SettingUser* u, int, void* d) { *static_cast<ZRV_SettingUser**>(d) = u; },
                       &named);
    EXPECT_EQ(named, nullptr);
    EXPECT_FALSE(c->Undo()); // undone, but nobody to tell
    // The value did go back, so a false result from Undo does not prove that nothing changed.
    EXPECT_EQ(Text(*c, "cam.a"), "1");

    c->NotifyAllUsers();
    EXPECT_EQ(other.told.back(), std::make_pair(CString(), 0));
    EXPECT_FALSE(c->NotifyUser(nullptr, "x", 1));

    // Clearing reports each removal: the three settings and the single group cam.
    c->Clear();
    EXPECT_EQ(c->removedSettings.size(), 3u);
    EXPECT_EQ(c->removedGroups.size(), 1u);
    EXPECT_TRUE(c->GetSettingNames().empty());
    c.reset();
    EXPECT_EQ(other.GetContainer(), nullptr); // outlives its container without reaching back
}

namespace {

// A failed undoable change leaves undo, redo and the groups kept as they were.
struct FailedChange
{
    const char* what;
    const char* setting;
    const char* text;
    bool inGroup; // through SetValueInUndoGroup after a good first change
};

// Needs no state of its own; each case builds a fresh container in the test body.
class FailedUndoableChange : public ::testing::TestWithParam<FailedChange>
{
};

TEST_P(FailedUndoableChange, LeavesUndoAndRedoAsTheyWere)
{
    const FailedChange& p = GetParam();
    RecordingContainer c;
    AddThree(c);
    c.AddSetting("cam", "cam.even", std::make_unique<ZRV_IntSettingValue>(0),
                 [](int, ZRV_SettingContainer*, ZRV_SettingValueBase*, ZRV_SettingValueBase* proposed, int) {
                     return static_cast<ZRV_IntSettingValue*>(proposed)->Get() % 2 == 0 ? TRUE : FALSE;
                 });
    RecordingUser user(&c); // undo and redo answer what the user who made the change says
    // The limit equals the number of groups kept, so a failed change that was filed too early
    // would push out a good group and show up in dropped.
    c.SetUndoLimit(2);
    ASSERT_TRUE(c.SetValueUndoable(&user, "cam.a", "10", "", 1));
    ASSERT_TRUE(c.SetValueUndoable(&user, "cam.b", "20", "", 2));
    // The third change exceeds the limit and drops the group with tag 1. After the undo, cam.b is
    // the only group left to undo and cam.c the only one to redo.
    ASSERT_TRUE(c.SetValueUndoable(&user, "cam.c", "c1", "", 3));
    ASSERT_TRUE(c.Undo()); // cam.c back to c0, one group to redo
    ASSERT_EQ(c.GetRedoGroupCount(), 1);
    // Forgets the drop caused by the setup, so that anything recorded from here on comes from the
    // failed change.
    c.dropped.clear();

    if (p.inGroup) {
        // The last group (cam.b) is open: a failed change inside it adds nothing to it.
        EXPECT_FALSE(c.SetValueInUndoGroup(p.setting, p.text, "")) << p.what;
    } else {
        EXPECT_FALSE(c.SetValueUndoable(&user, p.setting, p.text, "", 9)) << p.what;
    }
    EXPECT_EQ(c.GetUndoGroupCount(), 1) << p.what;
    EXPECT_EQ(c.GetRedoGroupCount(), 1) << p.what;
    EXPECT_TRUE(c.dropped.empty()) << p.what;

    // Redo still brings the undone step back, and undo walks the real steps.
    EXPECT_TRUE(c.Redo());
    EXPECT_EQ(Text(c, "cam.c"), "c1");
    // The two undos take back cam.c and then cam.b; an entry left behind by the failed change
    // would shift them by one step.
    EXPECT_TRUE(c.Undo());
    EXPECT_TRUE(c.Undo());
    EXPECT_EQ(Text(c, "cam.b"), "2") << p.what;
    EXPECT_EQ(Text(c, "cam.c"), "c0") << p.what;
    EXPECT_EQ(Text(c, "cam.even"), "0") << p.what;
}

// Two causes of failure, unreadable text and a refusing filter, are each tried as a new group and
// inside an open one.
INSTANTIATE_TEST_SUITE_P(Cases, FailedUndoableChange,
                         ::testing::Values(FailedChange{"text that is no number", "cam.a", "abc", false},
                                           FailedChange{"value the filter refuses", "cam.even", "5", false},
                                           FailedChange{"text that is no number, in a group", "cam.a", "abc", true},
                                           FailedChange{"value the filter refuses, in a group", "cam.even", "5", true}));

} // namespace
