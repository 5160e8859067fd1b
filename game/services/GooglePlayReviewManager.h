#pragma once
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "sdk/StoreReview.h"

namespace lotbreak {

// The store's in-app review flow: a ticket prepared once at the facade's initialisation, used up by
// one showing of the store's rating sheet. Lives beside the facade and is kept with it.
class GooglePlayReviewManager : public engine::Component {
  public:
    static inline engine::Ref<GooglePlayReviewManager> _Instance;
    // The registered manager; when none is registered, the one in the loaded scenes becomes it.
    struct InstanceHandle {
        GooglePlayReviewManager* get() const;
        GooglePlayReviewManager* operator->() const { return get(); }
        explicit operator bool() const { return get() != nullptr; }
    };
    static inline InstanceHandle Instance;

    std::optional<sdk::StoreReview> _reviewManager;
    std::optional<sdk::StoreReview::Ticket> _playReviewInfo;
    bool EnableInAppReview = true;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

    void loadData();
    // True when a launch of the store's sheet was started.
    bool ShowRateUsDialog();
    engine::Seq loadAppReviewDialog();
    engine::Seq showInAppReview();
    static void log(const std::string& msg);

    static void Reset();
};

}  // namespace lotbreak
