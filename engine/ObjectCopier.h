#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

// Copies object trees (Instantiate) and makes objects from prefabs.
class ObjectCopier {
  public:
    static GameObject* Copy(GameObject* original, Transform* parent, const Vec3* position = nullptr,
                            const Quat* rotation = nullptr);
    static GameObject* FromPrefab(const std::string& name, Transform* parent);
};

}  // namespace engine
