#pragma once
#include <functional>
#include <string>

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

// "12,345", "-1,000", "999".
std::string FormatThousands(int value);

// Counts a label from `from` to `to` (whole numbers), showing each value through `formatter` (plain
// digits by default). The last step shows formatter(to); a caller that wants different final text sets
// it in OnComplete, which runs after that step.
TweenHandle DOCounter(Text& label, int from, int to, float duration,
                      std::function<std::string(int)> formatter = {});

}  // namespace eng
