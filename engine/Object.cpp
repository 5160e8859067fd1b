#include "engine/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null reference
    std::vector<uint32_t> free;
};
Table& Objects() {
    // Never destroyed: objects still alive at exit are torn down by other statics' destructors,
    // which may run after this one would have.
    static Table* table = new Table;
    return *table;
}
}  // namespace

Object::Object() {
    Table& t = Objects();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    Table& t = Objects();
    t.slots[slot_].object = nullptr;
    t.slots[slot_].generation++;
    t.free.push_back(slot_);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0) return nullptr;
    const Table& t = Objects();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
