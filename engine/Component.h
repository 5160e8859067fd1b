#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Sequence.h"

namespace engine {

class GameObject;
class Transform;
struct Contact;
struct TypeInfo;

// A behaviour attached to an object. The engine calls the hooks in the frame order of the design.
class Component : public Object {
  public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTap() {}
    virtual void OnContactBegin(const Contact&) {}

    // Self-description for loading, dumping and copying; field names are the members' own names.
    virtual void Fields(FieldVisitor&) {}
    virtual void Methods(MethodVisitor&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    const TypeInfo* Type() const;
    const std::string& TypeName() const;

    SeqHandle StartSequence(Seq seq);
    void StopSequence(SeqHandle handle);
    void StopAllSequences();
    void Invoke(const std::string& name, double delay, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    template <class T>
    T* GetComponent() const;

  private:
    friend class GameObject;
    friend class World;
    friend struct WorldInternals;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool inStartQueue_ = false;
    const TypeInfo* type_ = nullptr;
};

}  // namespace engine
