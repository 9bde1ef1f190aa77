#pragma once
// Shared set-up of the rendering tests: one hidden window per test program, a fresh Engine per test,
// small mesh builders and pixel helpers.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/gfx/Mesh.h"
#include "render/RenderFrontEnd.h"
#include "render/Renderer.h"

namespace rt {

inline constexpr int kW = 320;
inline constexpr int kH = 180;
inline const glm::vec4 kSky{0.2f, 0.4f, 0.6f, 1.0f};

// Axis-aligned cube of side 1 centred at the origin, 24 vertices with face normals.
eng::MeshRef BoxMesh();
// Unit square in the XY plane centred at the origin, normal -Z (towards a camera looking along +Z).
eng::MeshRef QuadMesh();

// View from `eye` towards `target`, left-handed like the game's camera (60 degree vertical view).
eng::RenderView LookView(glm::vec3 eye, glm::vec3 target, glm::vec4 clear = kSky);

struct Pixel {
    int r, g, b;
};
Pixel At(const eng::FrameImage& img, int x, int y);
// Each channel within `tol` (0..255) of `expected` (0..1).
::testing::AssertionResult Near(const Pixel& p, glm::vec3 expected, int tol = 3);

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override { engine_.reset(); }

    eng::Scene& scene() { return engine_->scene(); }
    eng::Renderer& renderer() { return frontEnd_->renderer(); }

    eng::MeshRenderer* AddRenderer(const std::string& name, eng::MeshRef mesh, glm::vec4 color,
                                   glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                                   bool transparent = false, bool unlit = false);
    // One frame of the scene (and `ui` when given) seen through `view`, read back.
    eng::FrameImage Render(const eng::RenderView& view, const eng::UIDrawList* ui = nullptr);

    static inline std::unique_ptr<eng::RenderFrontEnd> frontEnd_;
    static inline std::string skipReason_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace rt
