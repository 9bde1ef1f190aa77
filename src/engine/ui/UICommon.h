#pragma once
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace eng {

// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace Colors

// Axis-aligned rectangle; y grows upwards (screen pixels and canvas units both have a bottom-left origin).
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UIRect FromMinSize(glm::vec2 mn, glm::vec2 size) { return {mn, mn + size}; }
    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    UIRect Intersect(const UIRect& o) const {
        UIRect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const UIRect&) const = default;
};

// A list of handlers, like a button's onClick. Invoking works on a copy, so a handler may add or
// remove handlers (or destroy the widget) safely.
template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler h) { handlers_.push_back(std::make_shared<Handler>(std::move(h))); }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            if (*h) (*h)(args...);
    }

private:
    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace eng
