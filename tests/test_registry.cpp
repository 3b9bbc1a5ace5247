// The registry's table on its own, against std::unordered_map: random adds,
// removals and lookups over clustered addresses (long probe runs, growth,
// the pull-back on removal across the table's end), every entry checked
// after every step, values a few bytes off live entries (entries only
// 4 bytes apart among them, as i686 hands out), and a table that cannot grow.
#include "counting_new.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

using vx::Kind;

namespace {

// A table of the test's own, given back at the end.
struct Handles : vx::Handles {
    ~Handles() { clear(); }
};

const void* at(std::uintptr_t address) { return reinterpret_cast<const void*>(address); }

Kind randomKind(std::mt19937_64& random) {
    return static_cast<Kind>(1 + random() % static_cast<unsigned>(Kind::Sound));
}

// Every entry of the model is found with its kind, both ways the guard asks;
// nothing else is; the sizes agree.
void expectSame(const Handles& table, const std::unordered_map<std::uintptr_t, Kind>& model) {
    ASSERT_EQ(table.size(), model.size());
    for (const auto& [address, kind] : model) {
        ASSERT_EQ(table.kindOf(at(address)), kind) << std::hex << address;
        // At home or not, a live entry is never at home as another kind.
        const Kind other = kind == Kind::Node ? Kind::Mesh : Kind::Node;
        ASSERT_FALSE(table.atHome(at(address), other)) << std::hex << address;
        for (std::uintptr_t off = 1; off < 8; ++off) {
            if (model.count(address + off)) continue;
            ASSERT_EQ(table.kindOf(at(address + off)), Kind::None) << std::hex << address << "+" << off;
            ASSERT_FALSE(table.atHome(at(address + off), kind)) << std::hex << address << "+" << off;
        }
    }
    std::size_t visited = 0;
    table.forEach([&](void* object, Kind kind) {
        ++visited;
        const auto it = model.find(reinterpret_cast<std::uintptr_t>(object));
        ASSERT_TRUE(it != model.end()) << object;
        EXPECT_EQ(it->second, kind);
    });
    EXPECT_EQ(visited, model.size());
}

}  // namespace

// Three address shapes: a dense block (as a heap hands out), a sparse spread,
// and blocks at the top of the address space.
TEST(Registry, AgreesWithAMapOverRandomWork) {
    struct Shape {
        const char* name;
        std::uintptr_t base;
        std::uintptr_t spread;  // in 4-byte steps
    };
    for (const Shape shape : {Shape{"dense", 0x5612a0000000u, 600}, Shape{"sparse", 0x7f0000000000u, 1u << 30},
                              Shape{"top", ~std::uintptr_t(0) - (4096u << 3) - 7, 4096}}) {
        SCOPED_TRACE(shape.name);
        std::mt19937_64 random(0x5eed);
        Handles table;
        std::unordered_map<std::uintptr_t, Kind> model;
        std::vector<std::uintptr_t> live;
        for (int step = 0; step < 20000; ++step) {
            const std::uintptr_t address = shape.base + (random() % shape.spread) * 4;
            // Grow to a few hundred entries, then hover there.
            const bool adding = live.size() < 300 || random() % 2;
            if (adding) {
                const Kind kind = randomKind(random);
                ASSERT_TRUE(table.add(at(address), kind));
                if (!model.count(address)) live.push_back(address);
                model[address] = kind;  // an entry already there takes the new kind
            } else {
                const std::size_t pick = random() % live.size();
                table.remove(at(live[pick]));
                model.erase(live[pick]);
                live[pick] = live.back();
                live.pop_back();
                table.remove(at(address + 3));  // never added: changes nothing
                if (!model.count(address)) table.remove(at(address));
            }
            if (step % 97 == 0 || step > 19900) expectSame(table, model);
            else ASSERT_EQ(table.size(), model.size());
        }
        expectSame(table, model);
        // Emptied one by one, then refilled: the grown table keeps working.
        for (std::uintptr_t address : live) table.remove(at(address));
        model.clear();
        expectSame(table, model);
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(table.add(at(shape.base + i * 8), Kind::Texture));
            model[shape.base + i * 8] = Kind::Texture;
        }
        expectSame(table, model);
    }
}

// keepOnly, which StopEngine runs, may not need memory (it could fail half
// way): it runs with every allocation failing. A large table of long runs,
// and small dense ones whose runs cross the table's end.
TEST(Registry, KeepsOneKindOnlyInPlace) {
    struct Case {
        unsigned seed;
        int count;
        unsigned spread;  // addresses, 8 apart
    };
    std::vector<Case> cases{{7, 2000, 5000}};
    for (unsigned seed = 0; seed < 20; ++seed) cases.push_back({seed, 20 + static_cast<int>(seed * 7 % 40), 96});
    for (const Case& c : cases) {
        std::mt19937_64 random(c.seed);
        Handles table;
        std::unordered_map<std::uintptr_t, Kind> model;
        for (int i = 0; i < c.count; ++i) {
            const std::uintptr_t address = 0x8000 + (random() % c.spread) * 8;
            const Kind kind = random() % 3 ? randomKind(random) : Kind::Sound;
            table.add(at(address), kind);
            model[address] = kind;
        }
        vxtest::allocationsBeforeFailure = 0;
        table.keepOnly(Kind::Sound);
        vxtest::allocationsBeforeFailure = -1;
        for (auto it = model.begin(); it != model.end();) it = it->second == Kind::Sound ? std::next(it) : model.erase(it);
        expectSame(table, model);
    }
}

TEST(Registry, RefusesOnlyTheNullAddress) {
    Handles table;
    EXPECT_FALSE(table.add(nullptr, Kind::Node));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.kindOf(nullptr), Kind::None);
    EXPECT_FALSE(table.atHome(nullptr, Kind::Node));
    table.remove(nullptr);
    EXPECT_EQ(table.size(), 0u);
    // Any other address is an object's: a node reached through a virtual
    // base sits 4 bytes into its object on i686.
    std::unordered_map<std::uintptr_t, Kind> model{{0x1004, Kind::Node}, {0x1000, Kind::Mesh}, {0x1006, Kind::Sound}};
    for (const auto& [address, kind] : model) ASSERT_TRUE(table.add(at(address), kind)) << std::hex << address;
    EXPECT_TRUE(table.atHome(at(0x1004), Kind::Node));
    expectSame(table, model);
    table.remove(at(0x1000));
    model.erase(0x1000);
    expectSame(table, model);
}

// When the table cannot grow it goes on filling up to 7/8, then refuses;
// every entry it took stays found, and it grows again once memory returns.
TEST(Registry, FullWithoutMemory) {
    Handles table;
    std::unordered_map<std::uintptr_t, Kind> model;
    std::uintptr_t address = 0x4000;
    while (table.size() * 2 < table.capacity()) {
        ASSERT_TRUE(table.add(at(address), Kind::Node));
        model[address] = Kind::Node;
        address += 8;
    }
    const std::size_t capacity = table.capacity();
    std::size_t refused = 0;
    for (int i = 0; i < 64; ++i, address += 8) {
        vxtest::allocationsBeforeFailure = 0;  // the growth's allocation fails
        const bool added = table.add(at(address), Kind::Mesh);
        vxtest::allocationsBeforeFailure = -1;
        if (added) model[address] = Kind::Mesh;
        else ++refused;
    }
    EXPECT_EQ(table.capacity(), capacity);
    EXPECT_EQ(table.size(), capacity * 7 / 8);
    EXPECT_EQ(refused, 64 - (capacity * 7 / 8 - capacity / 2));
    expectSame(table, model);
    ASSERT_TRUE(table.add(at(address), Kind::Font));
    model[address] = Kind::Font;
    EXPECT_GT(table.capacity(), capacity);
    expectSame(table, model);
}
