// The scene loader: any bytes as a scene file (beside one small prefab it may name) either load or are
// refused with messages, and a refused scene leaves nothing of itself in the scene.
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Loader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace {

std::filesystem::path g_root;

void Check(bool ok) {
    if (!ok) std::abort();
}

void Write(const std::filesystem::path& p, const char* data, size_t size) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    std::string tmpl = (std::filesystem::temp_directory_path() / "hotel-fuzz-scene-XXXXXX").string();
    g_root = mkdtemp(tmpl.data());
    const std::string prefab =
        R"({"meshes":{"cube":{"shape":"box","size":[1,1,1]}},)"
        R"("prefab":{"name":"Box","mesh":"@cube","children":[{"name":"Lid","position":[0,1,0]}]}})";
    Write(g_root / "prefabs/box.json", prefab.data(), prefab.size());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Write(g_root / "scenes/fuzz.json", reinterpret_cast<const char*>(data), size);
    eng::Engine engine;
    const size_t before = engine.scene().objectCount();
    content::SceneLoader loader(g_root);
    const bool ok = loader.Load(engine.scene(), "scenes/fuzz.json");
    if (!ok) {
        Check(!loader.errors().empty());
        Check(engine.scene().objectCount() == before);
    }
    return 0;
}
