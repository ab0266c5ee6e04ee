#pragma once

#include "engine/core/Component.h"

// The medium-rectangle banner kept ready for the loading window and the in-match panels. It lives
// on the ad service's object (AdServiceManager::RectangleBanner adds it there on first access).
//
// Not built yet: this controller makes no requests and shows nothing, so Loaded() stays false and
// every caller, which shows the banner only when it is loaded, shows none. The rectangle-banner
// work adds the requests, the unit fallback and Show / Hide here.
class RectangleBannerController : public engine::Component {
public:
    bool Loaded() const { return loaded; }

private:
    bool loaded = false;
};
