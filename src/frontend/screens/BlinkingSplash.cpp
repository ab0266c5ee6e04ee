/*
 * Builds a fresh fade sequence on each enable and kills it on disable. Configure and Awake must
 * have settled the group and the counts before that.
 */
#include "frontend/screens/BlinkingSplash.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

REGISTER_COMPONENT(BlinkingSplash);

void BlinkingSplash::Configure(engine::ConfigReader& reader) {
    reader.Field("delayTime", delayTime);
    if (delayTime < 0) reader.Fail("delayTime", "must not be negative");
    reader.Field("splashTime", splashTime);
    if (splashTime < 0) reader.Fail("splashTime", "must not be negative");
    // The lower bound of 1 keeps StepTime from dividing by zero.
    reader.Field("blinkTimes", blinkTimes, 1, 1000);
    reader.Field("blinkAlphaMax", blinkAlphaMax, 0.f, 1.f);
    reader.Field("blinkAlphaMin", blinkAlphaMin, 0.f, 1.f);
    reader.Reference("mainTemp", mainTemp);
}

void BlinkingSplash::Awake() {
    if (!mainTemp) mainTemp = gameObject().GetComponent<engine::CanvasGroup>();
    if (!mainTemp) engine::Log::Warn("BlinkingSplash on '{}': no canvas group to blink", gameObject().name);
}

void BlinkingSplash::OnEnable() {
    engine::CanvasGroup* group = mainTemp.Get();
    if (!group || blinkTimes < 1) return;
    // Set before the delay is queued, so the group stays invisible while waiting.
    group->alpha = 0;
    blink_.Kill();
    blink_ = engine::Sequence::Create();
    if (delayTime > 0) blink_.AppendInterval(delayTime);
    const float step = StepTime();
    // Even steps go to the maximum, odd ones to the minimum. With the defaults the fades go to 1,
    // 0, 1 and then the closing 1: four of about 0.083 s, or 0.33 s in all.
    for (int i = 0; i < blinkTimes; ++i)
        blink_.Append(engine::DOFade(*group, i % 2 == 0 ? blinkAlphaMax : blinkAlphaMin, step));
    blink_.Append(engine::DOFade(*group, 1, step));
}

void BlinkingSplash::OnDisable() {
    blink_.Kill();
}
