#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Sequence.h"

namespace lotbreak {

// The loading screen: starts the services layer one frame after the scene starts, hides the splash
// after 2 s and fills the bar once the player has consented. It never changes scenes itself; the
// services layer opens the first scene when its start-up ends.
class SceneLoader : public engine::Component {
  public:
    engine::Ref<engine::Image> loadingFill;
    engine::Ref<engine::RectTransform> vehicleImage;
    float fillTime = 2;
    float startingFill = 0.18f;
    float vehiclePositionModifier = 0.5f;
    engine::Ref<engine::GameObject> splashGO;
    float splashTurnOffTime = 2;
    float timer = 0;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    void TurnOffSplashGO();

  private:
    engine::Seq InitServicesNextFrame();
    // Places the car picture along the bar at fraction t (limited to 0..1).
    void PlaceVehicle(float t);
};

}  // namespace lotbreak
