#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Base of everything a reference can point at (objects and components). Each live one holds a
// slot in a process-wide table; a slot's generation changes when its holder is destroyed, so a
// reference taken earlier reads as null afterwards.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t InstanceSlot() const { return slot_; }
    uint32_t InstanceGeneration() const { return generation_; }

    static Object* Lookup(uint32_t slot, uint32_t generation);

  private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A reference that never dangles: it reads as null once its target is destroyed.
class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Set(object); }
    Object* GetObject() const { return Object::Lookup(slot_, generation_); }
    void Set(const Object* object) {
        slot_ = object ? object->InstanceSlot() : 0;
        generation_ = object ? object->InstanceGeneration() : 0;
    }
    bool operator==(const RefBase& other) const { return GetObject() == other.GetObject(); }

  private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
};

}  // namespace engine
