/*
 * Sets a fixed rotation at start, so a camera that moves later is not followed.
 */
#include "game/board/LookAtCamera.h"

#include <glm/geometric.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace lotbreak {

void LookAtCamera::Start() {
    engine::Vec3 up(0, 1, 0);
    if (auto* camera = engine::Camera::main()) {
        engine::Vec3 towards = camera->transform()->position() - transform()->position();
        // A camera at the object's own position gives no direction, so up stays world +y.
        if (glm::length(towards) > 1e-6f) up = towards;
    }
    transform()->SetRotation(engine::LookRotation(engine::Vec3(0, 0, 1), up));
}

ENGINE_REGISTER_COMPONENT(LookAtCamera);

}  // namespace lotbreak
