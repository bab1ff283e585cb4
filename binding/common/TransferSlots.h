// Where a family's settings stand in its bulk transfers, written in the family's settings table: a
// row's transfers column lists its slots, one a place (a part of a transfer and a position in it);
// the family's parts run the slots of their part in position order. This is the family-neutral
// part: the slot's place, direction and loop, the row's slots, all slots sorted by part and
// position at compile time with the check that no two share a place, and the walk of a part.
//
// A family's slot derives from TransferSlot<Part, Slot> (Part: an enum of the family's parts) and
// adds its own conditions above kFirstFamilyCondition.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace transferslots {

// Conditions every family's slots know; a family's own start at kFirstFamilyCondition.
enum Condition : unsigned {
    UploadOnly = 1u << 0,
    DownloadOnly = 1u << 1,
    kFirstFamilyCondition = 1u << 2,
};

// One place of a setting in one part of a transfer. Slot is the deriving family slot, so the
// builders keep its type.
template <class Part, class Slot>
struct TransferSlot
{
    bool used = false;
    Part part{};
    int position = 0;
    int sub = 0;              // the order of the slots of one position
    unsigned conditions = 0;  // all must hold
    int each = 0;             // a loop over index 0 to each - 1 with the other slots of the position
    bool oneKey = false;      // the slots of the position (and their loop) are one step of the transfer
    int at = -1;              // the one index (area, mask) of a slot outside a loop

    static constexpr Slot At(Part part, int position)
    {
        Slot s{};
        s.used = true;
        s.part = part;
        s.position = position;
        return s;
    }
    constexpr Slot Up() const { return with([](Slot& s) { s.conditions |= UploadOnly; }); }
    constexpr Slot Down() const { return with([](Slot& s) { s.conditions |= DownloadOnly; }); }
    constexpr Slot If(unsigned c) const { return with([c](Slot& s) { s.conditions |= c; }); }
    constexpr Slot Each(int n) const { return with([n](Slot& s) { s.each = n; }); }
    constexpr Slot Sub(int k) const { return with([k](Slot& s) { s.sub = k; }); }
    constexpr Slot OneKey() const { return with([](Slot& s) { s.oneKey = true; }); }
    constexpr Slot At(int index) const { return with([index](Slot& s) { s.at = index; }); }

    // Whether the slot runs in this direction where the family conditions in met hold.
    constexpr bool Holds(bool upload, unsigned met) const
    {
        return (conditions & ~(met | (upload ? UploadOnly : DownloadOnly))) == 0;
    }
    // The slot's index at a loop's index (its own index outside a loop).
    constexpr int IndexAt(int loopIndex) const { return each > 0 ? loopIndex : at; }

protected:
    template <class F> constexpr Slot with(F f) const
    {
        Slot s = static_cast<const Slot&>(*this);
        f(s);
        return s;
    }
};

// The slots of one row.
template <class Key, class Slot, std::size_t MaxSlots>
struct RowSlots
{
    Key key;
    std::array<Slot, MaxSlots> places;
};

template <class Key, class Slot>
struct Entry
{
    Key key{};
    Slot slot{};
};

template <class E>
constexpr bool Before(const E& a, const E& b)
{
    if (a.slot.part != b.slot.part)
        return a.slot.part < b.slot.part;
    if (a.slot.position != b.slot.position)
        return a.slot.position < b.slot.position;
    return a.slot.sub < b.slot.sub;
}

template <class Rows>
constexpr int SlotCount(const Rows& rows)
{
    int n = 0;
    for (const auto& row : rows)
        for (const auto& s : row.places)
            n += s.used ? 1 : 0;
    return n;
}

// Every slot of the rows, by part and position.
template <int Count, class Key, class Slot, class Rows>
constexpr std::array<Entry<Key, Slot>, Count> SortedSlots(const Rows& rows)
{
    std::array<Entry<Key, Slot>, Count> order{};
    int n = 0;
    for (const auto& row : rows)
        for (const Slot& s : row.places)
            if (s.used)
                order[n++] = Entry<Key, Slot>{row.key, s};
    std::sort(order.begin(), order.end(), Before<Entry<Key, Slot>>);
    return order;
}

// Two slots at one place run one direction each; the slots of a position agree on their loop and
// on being one step.
template <class Order>
constexpr bool NoTwoAtOnePlace(const Order& order)
{
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto& a = order[i - 1].slot;
        const auto& b = order[i].slot;
        if (a.part != b.part || a.position != b.position)
            continue;
        if (a.each != b.each || a.oneKey != b.oneKey)
            return false;
        constexpr unsigned kBoth = UploadOnly | DownloadOnly;
        const unsigned da = a.conditions & kBoth, db = b.conditions & kBoth;
        if (a.sub == b.sub && !((da | db) == kBoth && da != db))
            return false;
    }
    return true;
}

// Calls visit(first, end) for the entries of each position of one part, in order (the entries of
// a part stand together, sorted by position); visit answers false to end the walk, and then
// ForEachPosition answers false.
template <class Order, class Part, class Visit>
constexpr bool ForEachPosition(const Order& order, Part part, Visit visit)
{
    auto it = order.begin();
    const auto last = order.end();
    while (it != last && it->slot.part != part)
        ++it;
    while (it != last && it->slot.part == part) {
        auto end = it;
        while (end != last && end->slot.part == part && end->slot.position == it->slot.position)
            ++end;
        const auto first = it;
        it = end;
        if (!visit(first, end))
            return false;
    }
    return true;
}

// The progress steps a walk of one part makes (RunPart's walk, running nothing), so that a progress
// bar's range is the count of the steps its transfer will run: a position that is one step (OneKey)
// is one when any of its slots holds; else every slot that holds and steps (steps(slot)) is one
// step at each index of its loop.
template <class Order, class Part, class Holds, class Steps>
constexpr int PartSteps(const Order& order, Part part, Holds holds, Steps steps)
{
    int count = 0;
    ForEachPosition(order, part, [&](auto first, auto end) {
        if (std::none_of(first, end, [&](const auto& e) { return holds(e.slot); }))
            return true;
        if (first->slot.oneKey) {
            ++count;
            return true;
        }
        const int each = first->slot.each > 0 ? first->slot.each : 1;
        for (auto e = first; e != end; ++e)
            if (holds(e->slot) && steps(e->slot))
                count += each;
        return true;
    });
    return count;
}

// Runs the slots of one part in position order on a family's runner. A position none of whose
// slots holds is passed over; a loop runs its index outside and the slots of the position inside;
// a position that is one step (OneKey) runs as one (runner.OneStep(steps)), the others slot by
// slot (runner.Item(entry, index)). The runner says whether a slot holds (Holds), whether an entry
// at an index is selected (Selected) and runs its step (Step); Item and OneStep answer false once
// the transfer has stopped, and then the walk ends with false.
template <class Order, class Part, class Runner>
bool RunPart(const Order& order, Part part, Runner& runner)
{
    return ForEachPosition(order, part, [&](auto first, auto end) {
        if (std::none_of(first, end, [&](const auto& e) { return runner.Holds(e.slot); }))
            return true;
        const int count = first->slot.each > 0 ? first->slot.each : 1;
        if (first->slot.oneKey) {
            return runner.OneStep([&] {
                bool ok = true;
                for (int i = 0; i < count; ++i)
                    for (auto e = first; e != end; ++e)
                        if (runner.Holds(e->slot) && runner.Selected(*e, e->slot.IndexAt(i)))
                            ok = runner.Step(*e, e->slot.IndexAt(i)) && ok;
                return ok;
            });
        }
        for (int i = 0; i < count; ++i)
            for (auto e = first; e != end; ++e)
                if (runner.Holds(e->slot) && !runner.Item(*e, e->slot.IndexAt(i)))
                    return false;
        return true;
    });
}

} // namespace transferslots
