// The registry: every handle the library has handed out and not ended, with
// its kind, in one open-addressed table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

enum class Kind : std::uint8_t { None, Node, Mesh, Texture, Font, Selector, Emitter, Sound };

// An open-addressed hash set of live objects with linear probing, keyed on
// the address, each slot holding the kind beside it: an object's address
// may have any alignment (on i686 a node reached through a virtual base is
// only 4-aligned). Lookups never allocate; the table grows on insertion only,
// at half full, and a removal pulls the rest of its run back instead of
// leaving a tombstone.
class Handles {
public:
    // No destructor: the library's tables outlive every static destructor
    // (a late call finds them as they were).
    constexpr Handles() : initial_{}, slots_(initial_), mask_(kInitialSlots - 1), shift_(64 - kInitialBits) {}
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    // The kind the object was handed out as; None when it is not live (0 included).
    Kind kindOf(const void* object) const;
    // The guard's fast path: true when the object's first slot, or the one
    // after it, holds it as that kind, as they do for nearly every live
    // handle. False says nothing: the object may lie further along, or be of
    // another kind, or not be live.
    bool atHome(const void* object, Kind kind) const {
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(object);
        const std::size_t i = home(key);
        const Slot& first = slots_[i];
        if (first.key == key) return first.kind == kind;
        const Slot& second = slots_[(i + 1) & mask_];
        return second.key == key && second.kind == kind;
    }
    // Adds the object, or gives an object already there its new kind. False
    // for 0 and when the table could not grow (no memory).
    bool add(const void* object, Kind kind);
    void remove(const void* object);
    // Ends every entry but those of one kind.
    void keepOnly(Kind kind);
    // Ends every entry and gives back the memory the table grew into.
    void clear();
    // Calls visit(object, kind) for every entry; visit may not change the table.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (std::size_t i = 0; i <= mask_; ++i)
            if (slots_[i].key) visit(reinterpret_cast<void*>(slots_[i].key), slots_[i].kind);
    }
    std::size_t size() const { return count_; }
    std::size_t capacity() const { return mask_ + 1; }

private:
    // An empty slot has key 0.
    struct Slot {
        std::uintptr_t key;
        Kind kind;
    };
    static constexpr unsigned kInitialBits = 6;
    static constexpr std::size_t kInitialSlots = std::size_t(1) << kInitialBits;

    std::size_t home(std::uintptr_t key) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    bool grow();
    void place(Slot slot);

    Slot initial_[kInitialSlots];
    Slot* slots_;
    std::size_t mask_;
    unsigned shift_;
    std::size_t count_ = 0;
};

extern Handles handles;

}  // namespace vx
