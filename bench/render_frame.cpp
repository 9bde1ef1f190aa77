// Frame time of the OpenGL renderer at 1280x720: 3,000 boxes of a few meshes and colours, some
// see-through, labelled and morphing objects, and 200 UI widgets. Needs a display (xvfb-run works;
// LIBGL_ALWAYS_SOFTWARE=1 measures Mesa's software renderer); without one it says so and exits 0.
// `--screenshot FILE.png` also writes one frame of the measured scene, to see what is being timed.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/WorldText.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "render/RenderFrontEnd.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

std::unique_ptr<eng::RenderFrontEnd> gFrontEnd;

eng::MeshRef Box(glm::vec3 size) {
    auto m = std::make_shared<eng::Mesh>();
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            m->positions.push_back(0.5f * size * (n + c.x * u + c.y * v));
            m->normals.push_back(n);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
    }
    m->RecalculateBounds();
    return m;
}

struct BenchScene {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::vector<eng::MeshRenderer*> curtains;

    BenchScene() {
        eng::Scene& s = engine->scene();
        eng::GameObject* cam = s.CreateGameObject("Main Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        cam->transform().SetLocalPosition({0, 6, -28});
        cam->transform().SetLocalEulerAngles({12, 0, 0});
        cam->AddComponent<eng::Camera>();

        const eng::MeshRef meshes[4] = {Box({1, 1, 1}), Box({0.6f, 1.8f, 0.6f}), Box({2, 0.4f, 1}),
                                        Box({0.3f, 0.3f, 0.3f})};
        const glm::vec4 colours[6] = {{0.8f, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 0.4f, 1}, {0.3f, 0.4f, 0.8f, 1},
                                      {0.9f, 0.8f, 0.4f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.5f, 0.3f, 0.2f, 1}};
        for (int i = 0; i < 3000; ++i) {
            eng::GameObject* go = s.CreateGameObject("box");
            go->transform().SetLocalPosition(
                {float(i % 60) - 30.0f, float((i / 60) % 5) * 2.0f, float(i / 300) * 3.0f});
            go->transform().SetLocalEulerAngles({0, float(i * 37 % 360), 0});
            auto* r = go->AddComponent<eng::MeshRenderer>();
            r->mesh = meshes[i % 4];
            r->material.color = colours[i % 6];
            if (i % 100 == 0) {  // placement previews
                r->material.transparent = true;
                r->material.color = {0, 1, 0, 0.2f};
            }
            r->outline = i == 1234;
        }
        auto curtain = Box({2, 2, 0.1f});
        std::vector<glm::vec3> open(curtain->positions.size());
        for (size_t v = 0; v < open.size(); ++v) open[v] = {curtain->positions[v].x > 0 ? -1.5f : 0.0f, 0, 0};
        curtain->blendShapes.push_back({"open", open, {}});
        for (int i = 0; i < 8; ++i) {
            eng::GameObject* go = s.CreateGameObject("curtain");
            go->transform().SetLocalPosition({float(i) * 3 - 12, 1, -4});
            auto* r = go->AddComponent<eng::MeshRenderer>();
            r->mesh = curtain;
            curtains.push_back(r);
        }
        for (int i = 0; i < 20; ++i) {
            eng::GameObject* go = s.CreateGameObject("sign");
            go->transform().SetLocalPosition({float(i) * 3 - 30, 3, -2});
            auto* t = go->AddComponent<eng::WorldText>();
            t->text = "Room " + std::to_string(100 + i);
            t->size = 0.5f;
        }

        eng::UISystem::Get();
        eng::GameObject* canvas = eng::UI::CreateCanvas("hud", 0, {1280, 720});
        for (int i = 0; i < 200; ++i) {
            glm::vec2 pos(float(i % 20) * 62 + 10, float(i / 20) * 40 + 200);
            auto a = eng::Anchors::At({0, 0}, pos, {58, 34}, {0, 0});
            if (i % 4 == 0)
                eng::UI::CreateText(&canvas->transform(), "t", "Coins " + std::to_string(i), 18, a);
            else
                eng::UI::CreatePanel(&canvas->transform(), "p", a, {0.1f, 0.1f, 0.2f, 0.7f});
        }
        engine->Step(1.0f / 60.0f);
    }

    void Animate(int frame) {
        for (auto* c : curtains) c->SetBlendShapeWeight(0, float(frame % 101));
    }
};

void ReportFrames(benchmark::State& state) {
    // Frames per wall-clock second (the GPU work runs on the driver's threads, not this one).
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const auto& st = gFrontEnd->renderer().stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = double(st.triangles);
}

// The whole windowed frame as the game loop runs it: a game step (the curtains move), then Draw():
// scene, labels, UI draw list build and draw, and the swap that shows the frame before (it waits until
// that frame is finished, so no frame is counted that was not drawn in full).
void BM_FullFrame(benchmark::State& state) {
    BenchScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.Animate(frame++);
        gFrontEnd->Draw();
    }
    glFinish();
    ReportFrames(state);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void TimeScenePass(benchmark::State& state, BenchScene& scene) {
    eng::Renderer& r = gFrontEnd->renderer();
    const auto view = eng::RenderView::FromCamera(*eng::Camera::main());
    for (auto _ : state) {
        r.BeginFrame({1280, 720}, view.clearColor);
        r.DrawScene(scene.engine->scene(), view);
        glFinish();
    }
    ReportFrames(state);
}

// The scene pass alone, static weights.
void BM_ScenePass(benchmark::State& state) {
    BenchScene scene;
    TimeScenePass(state, scene);
}
BENCHMARK(BM_ScenePass)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor set by the driver: the front faces of the scene's opaque boxes as one static buffer of
// world-space, coloured triangles, drawn nearest first with the smallest possible shaders in one call,
// and nothing else. No renderer can draw these boxes faster on this driver; compare with BM_ScenePass.
void BM_DriverFloor(benchmark::State& state) {
    BenchScene scene;
    struct V {
        glm::vec3 p;
        uint8_t c[4];
    };
    std::vector<V> verts;
    std::vector<uint32_t> tris;
    const glm::vec3 eye = eng::Camera::main()->transform().position();
    std::vector<std::pair<float, eng::GameObject*>> order;
    for (auto& go : scene.engine->scene().objects())
        if (auto* r = go->GetComponent<eng::MeshRenderer>();
            r && go->name == "box" && !r->material.transparent)
            order.push_back({glm::distance(eye, go->transform().position()), go.get()});
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, go] : order) {
        auto* r = go->GetComponent<eng::MeshRenderer>();
        const glm::mat4& m = go->transform().localToWorld();
        const uint32_t base = uint32_t(verts.size());
        const glm::vec4 c = r->material.color * 255.0f;
        for (const glm::vec3& p : r->mesh->positions)
            verts.push_back(
                {glm::vec3(m * glm::vec4(p, 1)), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)}});
        const auto& idx = r->mesh->indices;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 &a = verts[base + idx[t]].p, &b = verts[base + idx[t + 1]].p,
                            &c2 = verts[base + idx[t + 2]].p;
            if (glm::dot(glm::cross(b - a, c2 - a), eye - a) <= 0) continue;  // facing away
            for (int k = 0; k < 3; ++k) tris.push_back(base + idx[t + k]);
        }
    }
    const char* vs =
        "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec4 c;"
        "uniform mat4 vp; out vec4 vc; void main(){ gl_Position = vp * vec4(p, 1.0); vc = c; }";
    const char* fs = "#version 330 core\nin vec4 vc; out vec4 o; void main(){ o = vc; }";
    auto compile = [](GLenum type, const char* src) {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        return sh;
    };
    GLuint prog = glCreateProgram();
    glAttachShader(prog, compile(GL_VERTEX_SHADER, vs));
    glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(prog);
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(tris.size() * sizeof(uint32_t)), tris.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<void*>(sizeof(glm::vec3)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    const auto view = eng::RenderView::FromCamera(*eng::Camera::main());
    const glm::mat4 vp = view.projection * view.view;
    eng::Renderer& r = gFrontEnd->renderer();
    for (auto _ : state) {
        r.BeginFrame({1280, 720}, view.clearColor);
        glUseProgram(prog);
        glUniformMatrix4fv(glGetUniformLocation(prog, "vp"), 1, GL_FALSE, &vp[0][0]);
        glBindVertexArray(vao);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        // In parts, flushed, as the renderer sends them to this driver.
        const size_t part = r.flushEvery() > 0 ? size_t(r.flushEvery()) * 3 : tris.size();
        for (size_t first = 0; first < tris.size(); first += part) {
            glDrawElements(GL_TRIANGLES, GLsizei(std::min(part, tris.size() - first)), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(uint32_t)));
            if (first + part < tris.size()) glFlush();
        }
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(tris.size() / 3);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(prog);
}
BENCHMARK(BM_DriverFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The UI pass alone (draw list built once).
void BM_UIPass(benchmark::State& state) {
    BenchScene scene;
    eng::Renderer& r = gFrontEnd->renderer();
    const eng::UIDrawList& list = eng::UISystem::Get().BuildDrawList();
    for (auto _ : state) {
        r.BeginFrame({1280, 720}, {0, 0, 0, 1});
        r.DrawUI(list);
        glFinish();
    }
    ReportFrames(state);
}
BENCHMARK(BM_UIPass)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Baseline: clearing the 1280x720 colour, depth and stencil buffers.
void BM_EmptyFrame(benchmark::State& state) {
    eng::Renderer& r = gFrontEnd->renderer();
    for (auto _ : state) {
        r.BeginFrame({1280, 720}, {0, 0, 0, 1});
        glFinish();
    }
    ReportFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Clearing, the copy to the window and the swap: what showing a frame costs before anything is drawn.
void BM_EmptyPresent(benchmark::State& state) {
    eng::Renderer& r = gFrontEnd->renderer();
    for (auto _ : state) {
        r.BeginFrame({1280, 720}, {0, 0, 0, 1});
        r.Present({1280, 720});
        gFrontEnd->window().Swap();
        glFinish();
    }
    ReportFrames(state);
}
BENCHMARK(BM_EmptyPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gFrontEnd = std::make_unique<eng::RenderFrontEnd>();
    eng::FrontEndOptions o;
    o.vsync = false;  // measure the work, not the display's refresh
    std::string error;
    if (!gFrontEnd->Init(o, error)) {
        std::printf("bench_render_frame: skipped: %s\n", error.c_str());
        return 0;
    }
    std::printf("OpenGL %s on %s\n", gFrontEnd->window().glVersion().c_str(),
                gFrontEnd->window().glRenderer().c_str());
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--screenshot") continue;
        BenchScene scene;
        gFrontEnd->Draw();
        if (!gFrontEnd->SaveScreenshot(argv[i + 1], &error))
            std::printf("screenshot not written: %s\n", error.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gFrontEnd->Shutdown();
    return 0;
}
