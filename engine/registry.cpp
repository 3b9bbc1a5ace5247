// The registry's table.
#include "registry.h"

#include <new>

namespace vx {

// Keeps the set of live objects, each slot holding an address with its kind in the low bits.
// Searches walk from an address's home slot to the first empty one, so one slot must stay empty
// and no gap may open inside a run. Adding, removing and clearing raise the version, which tells
// callers whether an earlier answer still holds.
Handles handles;

Kind Handles::kindOf(const void* object) const {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    if (!key) return Kind::None;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.key == key) return slot.kind;
        if (slot.key == 0) return Kind::None;
    }
}

bool Handles::add(const void* object, Kind kind) {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    if (!key) return false;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
        if (slots_[i].key == key) {
            slots_[i].kind = kind;
            return true;
        }
        if (slots_[i].key == 0) break;
    }
    const std::size_t capacity = mask_ + 1;
    // Grow at half full; should there be no memory, go on up to 7/8.
    if ((count_ + 1) * 2 > capacity && !grow() && (count_ + 1) * 8 > capacity * 7) return false;
    place(Slot{key, kind});
    ++count_;
    return true;
}

void Handles::place(Slot slot) {
    std::size_t i = home(slot.key);
    while (slots_[i].key) i = (i + 1) & mask_;
    slots_[i] = slot;
}

bool Handles::grow() {
    const std::size_t capacity = (mask_ + 1) * 2;
    auto* bigger = new (std::nothrow) Slot[capacity]();
    if (!bigger) return false;
    Slot* old = slots_;
    const std::size_t oldCapacity = mask_ + 1;
    slots_ = bigger;
    mask_ = capacity - 1;
    --shift_;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i].key) place(old[i]);
    if (old != initial_) delete[] old;
    return true;
}

void Handles::remove(const void* object) {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    if (!key) return;
    std::size_t hole = home(key);
    for (;; hole = (hole + 1) & mask_) {
        if (slots_[hole].key == 0) return;
        if (slots_[hole].key == key) break;
    }
    slots_[hole] = Slot{};
    --count_;
    // Linear probing without tombstones: pull back every later entry of the
    // run that may not stay behind the hole.
    for (std::size_t j = (hole + 1) & mask_; slots_[j].key; j = (j + 1) & mask_) {
        const std::size_t want = home(slots_[j].key);
        const bool mayMove = hole <= j ? (want <= hole || want > j) : (want <= hole && want > j);
        if (mayMove) {
            slots_[hole] = slots_[j];
            slots_[j] = Slot{};
            hole = j;
        }
    }
}

void Handles::keepOnly(Kind kind) {
    // In place, without allocating (StopEngine runs it, and may not fail
    // half way): each entry of another kind is removed, and the removal may
    // pull a later entry back into the slot just emptied, so the slot is
    // looked at again. Entries pulled back into slots already passed are
    // ones already kept.
    for (std::size_t i = 0; i <= mask_; ++i) {
        while (slots_[i].key && slots_[i].kind != kind) remove(reinterpret_cast<void*>(slots_[i].key));
    }
}

void Handles::clear() {
    if (slots_ != initial_) delete[] slots_;
    for (Slot& slot : initial_) slot = Slot{};
    slots_ = initial_;
    mask_ = kInitialSlots - 1;
    shift_ = 64 - kInitialBits;
    count_ = 0;
}

}  // namespace vx
