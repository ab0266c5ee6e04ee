/*
 * Dresses the loading window for the coming match and ties the ad banners to its visibility.
 * OnEnable chooses the picture and shows the banners, OnDisable hides them, and LoadScene starts
 * the routine that loads the scene behind the bar.
 */
#include "frontend/screens/LoadingGame.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "frontend/services/AdServiceManager.h"
#include "platform_services/RectangleBannerController.h"
#include "profile/GameConst.h"

REGISTER_COMPONENT(LoadingGame);

namespace {

// The rectangle banner only when start-up made one: the loading window never creates it.
RectangleBannerController* ExistingRectangleBanner(AdServiceManager& ads) {
    return ads.gameObject().GetComponent<RectangleBannerController>();
}

}  // namespace

void LoadingGame::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    ConfigureBar(r);
    r.Reference("_normalLoading", _normalLoading);
    r.Reference("_pvpLoading", _pvpLoading);
}

void LoadingGame::Awake() {
    // Both pictures are checked up front because OnEnable uses them without a null check.
    if (!_normalLoading || !_pvpLoading)
        throw engine::ContentError("loading window '" + gameObject().name +
                                   "' needs both pictures, _normalLoading and _pvpLoading");
}

void LoadingGame::OnEnable() {
    // Read at each showing, so the current map name must be set before the window is enabled. A
    // name such as "NormalMap3" selects the mission picture.
    isNormal = GameConst::GetInstance().currentMapName.find(kMissionMapMark) != std::string::npos;
    _normalLoading->SetActive(isNormal);
    _pvpLoading->SetActive(!isNormal);
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads) return;
    ads->ShowBanner();
    RectangleBannerController* banner = ExistingRectangleBanner(*ads);
    if (banner && banner->Loaded()) banner->Show(RectangleBannerController::kPositionCenter);
}

void LoadingGame::OnDisable() {
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads) return;
    ads->HideBanner();
    // Hidden without asking Loaded(), unlike the showing, so the banner is taken down whatever its
    // load state is by now.
    if (RectangleBannerController* banner = ExistingRectangleBanner(*ads)) banner->Hide();
}

// The loading runs as a routine of this component, so the call only starts it.
void LoadingGame::LoadScene(const std::string& sceneName) {
    StartRoutine(LoadSceneBehindBar(sceneName, "LoadingGame"));
}
