#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace lotbreak {

class Kestrova;

// What the AdMob and MAX app-open components share: the per-frame step, the wait limit on the
// loading scene, the start-up decision, the show with its 0.2 s real-time delay, and the handling
// of displays, closes and failures (banners stepping aside, the last-ad time). The chosen component
// is the only code that leaves the loading scene.
class OpenAdsComponent : public engine::Component {
  public:
    bool isShowingOpenAd = false;
    bool OpenAdDismissed = false;
    double loadTime = 0;  // UTC seconds when the held ad finished loading
    bool openAdIsShownOnceOnStart = false;
    engine::SeqHandle AdWaitCoroutine;
    bool CallFromFirebase_StartOpenAdFuntionality = false;
    bool flg_LoadOpenAd = false;
    bool flg_showOpenAd = false;
    bool flg_temp = false;
    bool flg_startSceneWaitCoroutines = false;
    bool flg_stopSceneWaitCoroutines = false;

    OpenAdsComponent();
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    virtual void InternalOpeanAdOnStartup() = 0;
    virtual void LoadOpenAds() = 0;
    virtual bool IsOpenAdAvailable() = 0;
    virtual void showOpenAdInternal() = 0;

    void startSceneWaitCoroutine();
    void stopSceneWaitCoroutines();
    void showOpenAds();
    bool shouldShowOpenAdOnAppStateChanged();
    void checkForOpenAdsOnStateChanged(bool focus);

  protected:
    // Start-up decision once this component's network reports ready. `MarkStartUpLoad` marks the
    // coming load as the start-up one (each network keeps its own mark).
    void StartUpDecision();
    virtual void MarkStartUpLoad() = 0;
    // The loads of the formats a network serves once it is up; MAX also opens its debugger in test
    // mode and hands MAX banners a request that waited for it (decided again there).
    static void AdmobStarted(const Kestrova& k);
    static void MaxStarted(const Kestrova& k);
    // Whether the held ad is younger than 4 hours; logs the age.
    bool FreshEnough(bool held);
    void OnLoadFailed(const std::string& message);
    void OnLoaded();
    void OnDisplayed();
    // The network's own log lines for the last-ad time, after the start-up ad (`lastShownIf`) and
    // after any other (`lastShownElse`); either may be empty.
    void OnClosed(const std::string& lastShownIf, const std::string& lastShownElse);
    void OnFailedToPresent(const std::string& message);
    bool OnLoadingScene() const;
    void ShowBackdrop(bool on);
    static void Log(const std::string& msg);

  private:
    engine::Seq WaitForAd(float seconds);
    engine::Seq ShowAfterDelay();
    void LoadFirstScene();
    void ShowHiddenBannersAgain();
};

}  // namespace lotbreak
