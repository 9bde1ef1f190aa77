/*
 * Opens a hidden window for a test suite, draws small scenes in it and reads the pixels back for
 * checking. The window and its renderer are shared by the tests of a suite, while each test gets
 * its own Engine, so scenes start empty but the renderer's settings and caches carry over. A test
 * fills the scene with AddRenderer, calls Render, and looks at the image through At and Near. If
 * the window cannot be opened, the reason is kept and the tests skip themselves with it.
 */
#include "RenderFixture.h"

#include <dlfcn.h>
#include <link.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/ui/UIDrawList.h"

// The GL driver and the libraries under it keep some allocations for the life of the process; they are
// not ours, so the leak checker is told to ignore them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by name, hence the C linkage. Each line is matched
    // against the module, function and file names in a leak's stack.
    return "leak:_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libX11\nleak:libxcb\n"
           "leak:libdbus-1.so\nleak:libubsan\n";
}

namespace rt {

namespace {

// Keeps the GL driver mapped after the window closes, so the leak checker can still name the driver's
// own allocations (and the suppressions above match) when the program ends.
void PinGraphicsDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD takes hold of a library only if it is already loaded, and RTLD_NODELETE
            // keeps it mapped from then on, so the returned handle is not needed.
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                         std::strstr(name, "libLLVM") || std::strstr(name, "libGLX_mesa")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Any other value would end the walk at this library.
            return 0;
        },
        nullptr);
}

}  // namespace

eng::MeshRef BoxMesh() {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "box";
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes spanning the face, cross(u, v) = n; corners run clockwise seen from outside.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = (1, 0, 0), u is (0, 1, 0) and v becomes (0, 0, 1). The Y faces take X as u,
        // because u must not be parallel to n.
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // The first corner of the +X face is 0.5 * (1, -1, -1) = (0.5, -0.5, -0.5). Faces
            // share no vertices, so each keeps its flat normal.
            m->positions.push_back(0.5f * (n + c.x * u + c.y * v));
            m->normals.push_back(n);
        }
        // The second face starts at base 4 and gets 4, 5, 6 and 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
    }
    m->RecalculateBounds();
    return m;
}

eng::MeshRef QuadMesh() {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "quad";
    // Clockwise as seen from the -Z side, the same winding as the box faces.
    m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->normals.assign(4, glm::vec3(0, 0, -1));
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

eng::RenderView LookView(glm::vec3 eye, glm::vec3 target, glm::vec4 clear) {
    eng::RenderView v;
    // The view direction must not be parallel to the up vector (0, 1, 0), or the matrix
    // degenerates.
    v.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    v.projection = glm::perspectiveLH_NO(glm::radians(60.0f), float(kW) / float(kH), 0.05f, 300.0f);
    v.eye = eye;
    v.clearColor = clear;
    return v;
}

Pixel At(const eng::FrameImage& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(const Pixel& p, glm::vec3 e, int tol) {
    // Rounded to the nearest step: 0.5 becomes 128, so a tolerance of 3 accepts 125 to 131.
    const int er = int(std::lround(e.x * 255)), eg = int(std::lround(e.y * 255)),
              eb = int(std::lround(e.z * 255));
    if (std::abs(p.r - er) <= tol && std::abs(p.g - eg) <= tol && std::abs(p.b - eb) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not within " << tol << " of (" << er
           << ", " << eg << ", " << eb << ")";
}

void RenderTest::SetUpTestSuite() {
    if (frontEnd_) return;
    // Mesa's software renderer gives the same pixels on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The variable above must be set before Init creates the GL context. Its last argument, 0,
    // lets a value already in the environment win.
    auto fe = std::make_unique<eng::RenderFrontEnd>();
    eng::FrontEndOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    // On failure frontEnd_ stays null, which is what SetUp tests for.
    if (!fe->Init(o, error)) {
        skipReason_ = "rendering tests need a display: " + error;
        return;
    }
    // Only after Init are the driver's libraries loaded and there to be pinned.
    PinGraphicsDriver();
    frontEnd_ = std::move(fe);
}

void RenderTest::TearDownTestSuite() {
    if (frontEnd_) frontEnd_->Shutdown();
    frontEnd_.reset();
}

void RenderTest::SetUp() {
    // The skip returns from this function only; a derived SetUp runs on, with engine_ still null.
    if (!frontEnd_) GTEST_SKIP() << skipReason_;
    engine_ = std::make_unique<eng::Engine>();
}

// The returned component lives in the scene, so the pointer must not be used once the test
// replaces engine_.
eng::MeshRenderer* RenderTest::AddRenderer(const std::string& name, eng::MeshRef mesh, glm::vec4 color,
                                           glm::vec3 position, glm::vec3 scale, bool transparent,
                                           bool unlit) {
    eng::GameObject* go = scene().CreateGameObject(name);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material.color = color;
    r->material.transparent = transparent;
    r->material.unlit = unlit;
    return r;
}

// The UI comes after the scene so that it lies on top, and the read-back comes last.
eng::FrameImage RenderTest::Render(const eng::RenderView& view, const eng::UIDrawList* ui) {
    renderer().BeginFrame({kW, kH}, view.clearColor);
    renderer().DrawScene(scene(), view);
    if (ui) renderer().DrawUI(*ui);
    return renderer().ReadFrame();
}

}  // namespace rt
