/*
 * Cycles an image through a list of sprites on a repeating timer, fading between them. In splash
 * mode the main image fades out, takes the next sprite and fades back in. In splashWithBack mode a
 * second image already holds the next sprite, so fading the main one out reveals it. Each OnEnable
 * starts over from the first sprite, and fade_ holds the running fade so that Change and OnDisable
 * can stop it.
 */
#include "frontend/screens/PictureSplash.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

REGISTER_COMPONENT(PictureSplash);

void PictureSplash::Configure(engine::ConfigReader& reader) {
    reader.Choice("splashMode", splashMode,
                  {{"splash", SplashMode::splash}, {"splashWithBack", SplashMode::splashWithBack}});
    reader.Required("spriteChangeList", spriteChangeList);
    if (spriteChangeList.empty()) reader.Fail("spriteChangeList", "names no picture to show");
    for (const std::string& name : spriteChangeList)
        if (name.empty()) reader.Fail("spriteChangeList", "holds an empty sprite name");
    reader.Field("splashTime", splashTime);
    if (splashTime < 0) reader.Fail("splashTime", "must not be negative");
    reader.Field("changeTime", changeTime);
    if (changeTime <= 0) reader.Fail("changeTime", "must be more than 0 seconds");
    reader.Require({"imageMain"});
    reader.Reference("imageMain", imageMain);
    // The back image is mandatory only in the mode that uses it; in splash mode it may be left
    // out.
    if (splashMode == SplashMode::splashWithBack) reader.Require({"imageBack"});
    reader.Reference("imageBack", imageBack);
}

void PictureSplash::OnEnable() {
    index_ = 0;
    engine::Image* main = imageMain.Get();
    if (!main || spriteChangeList.empty()) {
        engine::Log::Warn("PictureSplash on '{}': {}", gameObject().name,
                          main ? "no pictures to show" : "no main image to show them in");
        return;
    }
    main->sprite = spriteChangeList[0];
    // A fade stopped by OnDisable can leave the image partly transparent, so full opacity is
    // restored here.
    main->color.a = 1;
    if (splashMode == SplashMode::splashWithBack) ShowBackAfter(0);
    StartRepeating(changeTime, changeTime, [this] { Change(); });
}

void PictureSplash::OnDisable() {
    fade_.Kill();
}

void PictureSplash::ShowBackAfter(int index) {
    if (engine::Image* back = imageBack.Get()) {
        back->sprite = spriteChangeList[Next(index)];
        back->color.a = 1;
    }
}

void PictureSplash::Change() {
    engine::Image* main = imageMain.Get();
    if (!main) return;
    fade_.Kill();
    const int next = Next(index_);
    // The fade is targeted at the image, so it stops untouched if the image goes first; this
    // component kills it when disabled, before it could outlive it.
    fade_ = engine::DOFade(*main, 0, splashTime).OnComplete([this, main, next] {
        // The index moves on only when the fade-out completes; until then it still names the
        // sprite the main image holds.
        index_ = next;
        main->sprite = spriteChangeList[next];
        if (splashMode == SplashMode::splashWithBack) {
            // The main image now has the sprite the back one was showing, so making it opaque
            // changes nothing visible, and the back image can take the following sprite behind it.
            main->color.a = 1;
            ShowBackAfter(next);
        } else {
            fade_ = engine::DOFade(*main, 1, splashTime);
        }
    });
}
