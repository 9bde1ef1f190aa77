#pragma once
#include <functional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// UI tweens on top of the generic value tweens. Each targets the widget's GameObject, so it dies with
// it (and does nothing if only the component was removed). They return the usual TweenHandle for
// SetEase/SetDelay/SetId/OnComplete.

TweenHandle DOFade(Graphic& graphic, float alpha, float duration);  // Image or Text colour alpha
TweenHandle DOFade(CanvasGroup& group, float alpha, float duration);
TweenHandle DOColor(Graphic& graphic, Color color, float duration);
TweenHandle DOFillAmount(Image& image, float amount, float duration);
TweenHandle DOAnchorPos(RectTransform& rt, glm::vec2 position, float duration);
TweenHandle DOAnchorPosX(RectTransform& rt, float x, float duration);
TweenHandle DOAnchorPosY(RectTransform& rt, float y, float duration);

// Flights across the screen: the widget's pivot travels in screen pixels (bottom-left origin) from where
// it is to a point, whatever canvases, parents, scales and rotations lie between. The widget stays under
// its parent; only its anchoredPosition changes.
TweenHandle DOScreenMove(RectTransform& rt, glm::vec2 pixels, float duration);
// To the centre of another widget (the box flying into the bag), followed while that widget moves.
TweenHandle DOMoveToWidget(RectTransform& rt, RectTransform& target, float duration);
// To where a world point shows through `camera` (a tutorial hand over an object), followed as the
// camera turns.
TweenHandle DOMoveToWorldPoint(RectTransform& rt, const Camera& camera, glm::vec3 world, float duration);
// A widget pivot's position on screen in pixels.
glm::vec2 ScreenPivot(const RectTransform& rt);

// "12,345", "-1,000", "999".
std::string FormatThousands(int value);

// Counts a label from `from` to `to` (whole numbers), showing each value through `formatter` (plain
// digits by default). The last step shows formatter(to); a caller that wants different final text sets
// it in OnComplete, which runs after that step.
TweenHandle DOCounter(Text& label, int from, int to, float duration,
                      std::function<std::string(int)> formatter = {});

}  // namespace eng
