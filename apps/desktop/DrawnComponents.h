#pragma once

namespace engine {
class Animator;
class Button;
class Canvas;
class Component;
class GameObject;
class Image;
class ParticleEffect;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace lotbreak {

// The components of an object that the window draws, found in one pass over the object's components
// by their registered type (a pointer comparison), since the window looks at every object every frame.
struct DrawnComponents {
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleEffect* effect = nullptr;
    engine::Canvas* canvas = nullptr;
    // Game and physics components, by their registered names.
    engine::Component* boxCollider = nullptr;
    engine::Component* helicopter = nullptr;
    engine::Component* coin = nullptr;

    static DrawnComponents Of(const engine::GameObject* g);
};

}  // namespace lotbreak
