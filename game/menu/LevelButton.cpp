/*
 * Draws one button of the level map and plays its part of the animation after a won level.
 * SetLevelButton picks the look once, from the level index and the boss and gift sequences.
 * FadeToCompleted or FadeToGreen then only prepares the second face and sets canFade; from there
 * Update does the work frame by frame. The completed button also recolours its dots and scrolls
 * the map, for which it needs the content given by SetScrollContent.
 */
#include "game/menu/LevelButton.h"

#include <algorithm>

#include "engine/Registry.h"
#include "engine/Time.h"
#include "game/levelflow/LevelSequenceManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ScrollContent.h"
#include "game/playerdata/UserData.h"

namespace lotbreak {
namespace {
// References that were left unset are skipped, so a button without some of its marks still draws.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* g = object.get()) g->SetActive(active);
}
void SetFace(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (auto* i = image.get()) i->sprite = sprite;
}
}  // namespace

// Remembers the colour the dots have before any blending, as AnimateDots starts each blend from
// it.
void LevelButton::Start() {
    if (auto* dots = whiteDots.get())
        if (auto* image = dots->GetComponent<engine::Image>()) whiteDotsStartColor = image->color;
}

void LevelButton::SetLevelButton(int levelIndex) {
    // Index 14 is level 15: the label and the sequence checks use the number from one, the
    // comparison with the current level uses the index.
    const int n = levelIndex + 1;
    if (auto* text = levelText.get()) text->SetText(std::to_string(n));
    const bool boss = LevelSequenceManager::IsInBossSequence(n);
    // A boss level keeps its red face and smaller size even when it is the current level.
    if (levelIndex == UserData::currentLevelIndex && !boss)
        DrawAsCurrent(n);
    else
        DrawAsOther(n, boss);
}

void LevelButton::DrawAsCurrent(int levelNumber) {
    if (auto* menu = MainMenu::Instance.get()) SetFace(ButtonImage, menu->levelbuttonGreen);
    if (auto* text = levelText.get()) text->fontSize = greenButtonTextSize;
    Show(whiteDots, true);
    Show(greyDots, false);
    Show(skeletonImg, false);
    Show(giftImg, LevelSequenceManager::IsInGiftSequence(levelNumber));
}

void LevelButton::DrawAsOther(int levelNumber, bool boss) {
    if (auto* image = ButtonImage.get())
        image->transform()->SetLocalScale(engine::Vec3(buttonSizeIfNotGreen));
    if (auto* menu = MainMenu::Instance.get())
        SetFace(ButtonImage, boss ? menu->levelbuttonRed : menu->levelbuttonGrey);
    if (auto* text = levelText.get()) text->fontSize = defaultTextSize;
    Show(whiteDots, false);
    Show(greyDots, true);
    Show(skeletonImg, boss);
    // A boss level never carries the gift mark.
    Show(giftImg, !boss && LevelSequenceManager::IsInGiftSequence(levelNumber));
}

// Only the sprite changes here. isCompletedButton is what makes Update go on to the dots and the
// scrolling.
void LevelButton::FadeToCompleted() {
    SetFace(SecondaryButtonImage, completedSprite);
    canFade = true;
    isCompletedButton = true;
}

void LevelButton::FadeToGreen() {
    SetFace(SecondaryButtonImage, greenSprite);
    auto* text = levelText.get();
    auto* secondary = SecondaryButtonImage.get();
    if (text && secondary) {
        text->transform()->SetParent(secondary->transform(), false);
        text->transform()->SetLocalScale(engine::Vec3(1));
        // Top edge flush with the new parent's top anchor; the bottom edge stays where it is.
        if (auto* rect = text->GetComponent<engine::RectTransform>()) {
            // Example with y -20, height 100 and pivot 0.5: the top edge is at 30, so offset is
            // -30. The height becomes 70 and y becomes -35, which puts the top at 0 and leaves the
            // bottom at -70.
            float offset = -(rect->anchoredPosition.y + rect->sizeDelta.y * (1 - rect->pivot.y));
            rect->sizeDelta.y += offset;
            rect->anchoredPosition.y += offset * rect->pivot.y;
        }
    }
    canFade = true;
}

// Starts the counter at the content's present position, so the first scroll step doesn't make the
// map jump.
void LevelButton::SetScrollContent(engine::RectTransform* content) {
    scrollContent = content;
    currentScrollYPos = ScrollContent::GetY(content);
}

void LevelButton::Update() {
    if (!canFade) return;
    const float dt = engine::Time::deltaTime;
    // fadeDuration works as alpha per second here: at 0.5 a full fade takes two seconds. The first
    // face loses what the second one gains.
    if (auto* image = ButtonImage.get()) image->color.a -= fadeDuration * dt;
    if (auto* secondary = SecondaryButtonImage.get()) {
        secondary->gameObject()->SetActive(true);
        secondary->color.a += fadeDuration * dt;
    }
    if (!isCompletedButton) return;
    AnimateDots(dt);
    AutoScroll(dt);
}

void LevelButton::AnimateDots(float dt) {
    currentLerpTime += fadeDuration * dt;
    // The factor added above is divided out again, so t equals the seconds since the fade began
    // and the dots take one second for any positive fadeDuration. Zero or less goes straight to
    // the end colour and avoids the division.
    float t = fadeDuration > 0 ? std::clamp(currentLerpTime / fadeDuration, 0.0f, 1.0f) : 1.0f;
    auto* dots = whiteDots.get();
    auto* image = dots ? dots->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    const engine::Color& a = whiteDotsStartColor;
    const engine::Color& b = completedDotsColor;
    image->color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                    a.a + (b.a - a.a) * t};
}

void LevelButton::AutoScroll(float dt) {
    auto* content = scrollContent.get();
    // Scrolling runs downwards in y and ends once the content is at or below scrollEndYPos. The
    // last step can pass that value by up to one frame's movement.
    if (!content || ScrollContent::GetY(content) <= scrollEndYPos) return;
    // The new position comes from the button's own counter, so a position set elsewhere meanwhile
    // is overwritten.
    currentScrollYPos -= scrollSpeed * dt;
    ScrollContent::SetY(content, currentScrollYPos);
}

void LevelButton::Fields(engine::FieldVisitor& v) {
    v.Field("ButtonImage", ButtonImage);
    v.Field("SecondaryButtonImage", SecondaryButtonImage);
    v.Field("levelText", levelText);
    v.Field("whiteDots", whiteDots);
    v.Field("greyDots", greyDots);
    v.Field("skeletonImg", skeletonImg);
    v.Field("giftImg", giftImg);
    v.Field("completedSprite", completedSprite);
    v.Field("greenSprite", greenSprite);
    v.Field("fadeDuration", fadeDuration);
    v.Field("buttonSizeIfNotGreen", buttonSizeIfNotGreen);
    v.Field("greenButtonTextSize", greenButtonTextSize);
    v.Field("defaultTextSize", defaultTextSize);
    v.Field("canFade", canFade);
    v.Field("isCompletedButton", isCompletedButton);
    v.Field("whiteDotsStartColor", whiteDotsStartColor);
    v.Field("completedDotsColor", completedDotsColor);
    v.Field("currentLerpTime", currentLerpTime);
    v.Field("scrollContent", scrollContent);
    v.Field("currentScrollYPos", currentScrollYPos);
    v.Field("scrollEndYPos", scrollEndYPos);
    v.Field("scrollSpeed", scrollSpeed);
}

ENGINE_REGISTER_COMPONENT(LevelButton);

}  // namespace lotbreak
