/*
 * Runs the star rating dialog, whose single button either dismisses it or submits the rating.
 * OnEnable clears the stars and sets the caption to "Not Now"; onRateClicked lights stars and
 * changes it to "Submit"; closeButtonPressed then uses that caption to decide whether a rating was
 * given. Ratings are logged, and good ones also lead to the store's review sheet.
 */
#include "game/services/RateUSManager.h"

#include "engine/Registry.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Kestrova.h"

namespace lotbreak {
namespace {
constexpr const char* kNotNow = "Not Now";
// RatingChosen compares the label with this text, so the caption doubles as state: a label
// rewritten elsewhere, for example by translation, would count as no rating.
constexpr const char* kSubmit = "Submit";
constexpr int kGoodRating = 4;
}  // namespace

void RateUSManager::OnEnable() {
    for (auto& star : filledStars)
        if (auto* g = star.get()) g->SetActive(false);
    SetCaption(kNotNow);
    if (auto* button = NotNowBtn.get()) {
        // Cleared first so that repeated activations do not stack listeners and run the close
        // logic twice for one press.
        button->RemoveAllListeners();
        engine::Ref<RateUSManager> self(this);
        button->AddListener([self] {
            if (auto* manager = self.get()) manager->closeButtonPressed();
        });
    }
}

void RateUSManager::OnDisable() {
    if (auto* button = NotNowBtn.get()) button->RemoveAllListeners();
}

void RateUSManager::onRateClicked(int index) {
    mIndex = index;
    // The index counts stars from 1: a click with 3 lights elements 0, 1 and 2 and darkens the
    // rest, so a lower second choice works too.
    for (size_t i = 0; i < filledStars.size(); ++i)
        if (auto* g = filledStars[i].get()) g->SetActive(static_cast<int>(i) < mIndex);
    SetCaption(kSubmit);
}

void RateUSManager::closeButtonPressed() {
    const bool rated = RatingChosen();
    gameObject()->SetActive(false);
    if (auto* parent = parentObj.get()) parent->SetActive(false);
    if (!rated) return;
    FirebaseManager::Instance->logEvent("UserRatedInGame");
    auto* services = Kestrova::Instance.get();
    if (services) services->setUserReviewValue(1);
    // Four stars or more ask for the store's sheet; three or fewer only log an event. The review
    // value was set to 1 for both.
    if (mIndex >= kGoodRating) {
        if (services) services->openReviewDialogByGoogle();
        FirebaseManager::Instance->logEvent("GoodRatingGiven");
    } else {
        FirebaseManager::Instance->logEvent("BadRatingGiven");
    }
}

void RateUSManager::SetCaption(const char* caption) {
    if (auto* text = NotNowButtonTxt.get()) text->SetText(caption);
}

// The caption tells whether a star was chosen; without a caption label, the chosen stars do.
bool RateUSManager::RatingChosen() const {
    if (auto* text = NotNowButtonTxt.get()) return text->text == kSubmit;
    return mIndex > 0;
}

void RateUSManager::Fields(engine::FieldVisitor& v) {
    v.Field("filledStars", filledStars);
    v.Field("NotNowButtonTxt", NotNowButtonTxt);
    v.Field("NotNowBtn", NotNowBtn);
    v.Field("parentObj", parentObj);
    v.Field("mIndex", mIndex);
}

void RateUSManager::Methods(engine::MethodVisitor& v) {
    v.MethodInt("onRateClicked", [this](int index) { onRateClicked(index); });
    v.Method("closeButtonPressed", [this] { closeButtonPressed(); });
}

ENGINE_REGISTER_COMPONENT(RateUSManager);

}  // namespace lotbreak
