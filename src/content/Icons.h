#pragma once
// Pictures made on the CPU: item icons drawn from a prefab's meshes, and plain shapes for UI images.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

namespace content {

// Arrow (pointing up) and Ring (a ring round a dot) are guidance-marker pictures: filled with the colour,
// edged with a darker band and smoothed, so they read over any part of the scene.
enum class SpriteShape { Rect, Rounded, Circle, Arrow, Ring };

// A square RGBA picture of every mesh under `root`, seen from the front-left and above, on a transparent
// background, fitted to the picture with a small margin.
eng::SpriteRef RenderIcon(eng::GameObject& root, int size);

eng::SpriteRef SolidSprite(const glm::vec4& colour, int width, int height, SpriteShape shape);

}  // namespace content
