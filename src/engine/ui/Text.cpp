/*
 * Reads a label's settings and copies them into a draw command, returning false for empty text so
 * that the draw list builder drops the command.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/ui/UiConfig.h"
#include "engine/ui/Utf8.h"

namespace engine {

REGISTER_COMPONENT(Text);

void Text::Configure(ConfigReader& r) {
    Graphic::Configure(r);
    r.Field("text", text);
    if (utf8::Sanitize(text) != text) r.Fail("text", "is not valid UTF-8");
    uiconfig::Ranged(r, "fontSize", fontSize, 1, 1000);
    uiconfig::Enum(r, "alignment", alignment, uiconfig::kAlignNames);
    r.Field("bold", bold);
}

bool Text::FillDrawCommand(UiDrawCommand& cmd, const UiFrame& frame) const {
    if (text.empty()) return false;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.text = text;
    // Size 14 at a scale of 1.5 gives 21 pixels; at 0.02 it would round to 0, so 1 is the floor.
    cmd.fontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * frame.VerticalScale())));
    cmd.align = alignment;
    cmd.bold = bold;
    return true;
}

}  // namespace engine
