/*
 * Fits a campaign's image or video into its page without changing its proportions, and places the
 * close button and the label in opposite corners. Each adjuster checks its parts, works out width
 * divided by height and passes that to the shared LayOut. ConfigureCornerElements moves the same
 * two corner elements, so it has to be called after UpdateAspectRatio, whose layout would
 * otherwise replace its positions.
 */
#include "crosspromo/aspect_ratio_adjuster.h"

#include "engine/render/texture.h"
#include "engine/ui/ui.h"

namespace ZCrosspromo {

void PageLayout::Describe(Fields& fields) {
    fields.Required("containerRect", containerRect);
    fields("aspectRatioFitter", aspectRatioFitter);
    fields("closeButtonRect", closeButtonRect);
    fields("adLabelRect", adLabelRect);
    fields("margin", margin);
    fields("cornerElementsSizePercent", cornerElementsSizePercent);
}

// Uses the container and the fitter without a check, so callers have to make sure of the fitter
// first.
void PageLayout::LayOut(float aspectRatio) {
    constexpr float smallestCorner = 30, largestCorner = 60;
    const Vec2 size = containerRect->Size();
    // Turns the margin into a share of each side: 30 in a container of 600 by 1200 gives 0.05 and
    // 0.025, so the frame reaches from 0.05 to 0.95 across.
    const Vec2 inset = margin / size;
    UiRect::Of(*aspectRatioFitter->object().parent()).Stretch(inset, 1.0f - inset);
    aspectRatioFitter->mode = AspectFitter::Mode::fit;
    aspectRatioFitter->ratio = aspectRatio;

    // A square whose side is a percentage of the height inside the margins, held between 30 and
    // 60. At 4 percent a height of 1200 gives 45.6, while 600 gives 21.6 and is raised to 30.
    const Vec2 corner(
        std::clamp((size.y - 2 * margin) * cornerElementsSizePercent / 100, smallestCorner, largestCorner));
    if (closeButtonRect) closeButtonRect->Pin(1.0f - inset, Vec2(1), corner);
    if (adLabelRect) adLabelRect->Pin(inset, Vec2(0), corner);
}

void AspectRatioAdjuster::Describe(Fields& fields) {
    PageLayout::Describe(fields);
    fields("campaignImage", campaignImage);
}

void AspectRatioAdjuster::UpdateAspectRatio() {
    if (!object().active() || !campaignImage || !campaignImage->sprite || !aspectRatioFitter) {
        Log::Warning("[AspectRatioAdjuster] Componentes no listos");
        return;
    }
    // Comes before LayOut, which measures the container to work out the margins and corners.
    containerRect->Stretch();
    const Vec2 size = campaignImage->sprite.size();
    LayOut(size.x / size.y);
}

void VideoAspectRatioAdjuster::Describe(Fields& fields) {
    PageLayout::Describe(fields);
    fields("videoRenderer", videoRenderer);
}

void VideoAspectRatioAdjuster::UpdateAspectRatio() {
    if (!object().active() || !videoRenderer || !videoRenderer->texture || !aspectRatioFitter) {
        Log::Warning("[VideoAspectRatioAdjuster] Componentes no listos");
        return;
    }
    // Only a render texture is laid out; for any other kind the page stays as it was.
    const auto* texture = dynamic_cast<const RenderTexture*>(videoRenderer->texture.get());
    if (!texture) return;
    const float ratio = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    Log::Info("[VideoAspectRatioAdjuster] Configurando aspect ratio: {}x{} = {}", texture->width(), texture->height(),
              ratio);
    LayOut(ratio);
}

void VideoAspectRatioAdjuster::ConfigureCornerElements(float marginPercent, float cornerSize) {
    constexpr Vec2 offEdge{-5, 0};
    // The margin is a fraction in spite of its name: 0.05 pins the button at 0.95 of the height.
    // The button alone is shifted 5 inwards from its side.
    if (closeButtonRect) closeButtonRect->Pin({1, 1 - marginPercent}, Vec2(1), Vec2(cornerSize), offEdge);
    if (adLabelRect) adLabelRect->Pin({0, marginPercent}, Vec2(0), Vec2(cornerSize));
}

}  // namespace ZCrosspromo
