#pragma once
#include <SDL.h>

#include <set>
#include <string>

#include "apps/desktop/DrawList.h"
#include "apps/desktop/EditorLayout.h"

namespace lotbreak {

class EditorScreen;
class SpriteAtlas;

// Draws the level editor: the lot and its grid, cars with their arrows, signals with their timing,
// walkers with their walk, the route preview, the objects a checker rule faults, the live panel and
// the buttons.
class EditorPainter {
  public:
    EditorPainter(SpriteAtlas& atlas, const EditorScreen& screen) : atlas_(atlas), screen_(screen) {}
    void Draw(DrawList& list, const EditorLayout& layout);

  private:
    void DrawTitle(DrawList& list);
    void DrawLot(DrawList& list);
    void DrawWalkers(DrawList& list);
    void DrawSignals(DrawList& list);
    void DrawCars(DrawList& list);
    void DrawCar(DrawList& list, glm::dvec2 centre, double yaw, int type, SDL_Color body, bool ghost);
    void DrawPreview(DrawList& list);
    void DrawPanel(DrawList& list);
    void DrawButtons(DrawList& list);
    void Outline(DrawList& list, SDL_FPoint c, float w, float h, float angle, SDL_Color color);
    // Text at (x, y) within `width`; align 0 left, 1 centre, 2 right. Returns its height.
    float Text(DrawList& list, const std::string& text, float px, bool bold, float x, float y, float width,
               int align, SDL_Color color);
    bool Faulted(const std::string& name) const { return faulted_.count(name) > 0; }

    SpriteAtlas& atlas_;
    const EditorScreen& screen_;
    const EditorLayout* layout_ = nullptr;
    std::set<std::string> faulted_;
};

}  // namespace lotbreak
