#pragma once

#include "engine/scene/component.h"

namespace Engine {
class AspectFitter;
class RawImage;
class UiImage;
class UiRect;
}  // namespace Engine

namespace ZCrosspromo {

using namespace Engine;

/// Lays out a page of the interstitial: the medium inside a margin, and the close button and the label in two of
/// its corners. A fitter fills its parent, so the margin is given to the frame that holds the medium.
class PageLayout : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<UiRect> containerRect;
    Ref<AspectFitter> aspectRatioFitter;
    Ref<UiRect> closeButtonRect;
    Ref<UiRect> adLabelRect;
    float margin = 30;
    float cornerElementsSizePercent = 4;

protected:
    void LayOut(float aspectRatio);
};

class AspectRatioAdjuster : public PageLayout {
public:
    void Describe(Fields& fields) override;
    void UpdateAspectRatio();

    Ref<UiImage> campaignImage;
};

class VideoAspectRatioAdjuster : public PageLayout {
public:
    void Describe(Fields& fields) override;
    void UpdateAspectRatio();
    /// Puts the two at the screen's sides instead of inside the margin.
    void ConfigureCornerElements(float marginPercent, float cornerSize);

    Ref<RawImage> videoRenderer;
};

}  // namespace ZCrosspromo
