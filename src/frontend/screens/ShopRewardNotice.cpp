/*
 * Logs the gift, then opens the popup through UIMainController; the amount, name and sprite go to
 * the log line, not to the popup.
 */
#include "frontend/screens/ShopRewardNotice.h"

#include "engine/core/Log.h"
#include "frontend/windows/UIMainController.h"

void ShopRewardNotice::Show(Gift gift, int amount, const std::string& name, const std::string& sprite) {
    engine::Log::Info("reward notice: gift {} x{} '{}' ({})", static_cast<int>(gift), amount, name, sprite);
    if (UIMainController* controller = UIMainController::instance)
        controller->HttpPush(UIType::RecieveRewardPlane);
}
