#pragma once
// The app's entry points into the content: scene registration, the scene check and camera points.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace content {

class ContentCache;

// The data folder: HOTEL_DATA_DIR unless overridden (the app's --data-root).
const std::string& DataRoot();
void SetDataRoot(const std::string& path);

// Registers build index 0 "boot" (scenes/boot.json) and 1 "game" (scenes/game.json). Building the game
// scene also bakes its navmesh. A scene with any data error does not start; the messages go to the log.
void RegisterScenes(eng::Engine& engine);

// Loads both scenes headless and checks what the game looks up in them (tags, names, room parts) and the
// catalog. Uses the running engine, or makes one. `report` lists every problem, or says what was checked.
bool CheckScenes(std::string& report);

// Moves the main camera to the named camera point (e.g. "cam_lobby") and keeps it there.
bool PlaceCameraAt(const std::string& name);

// The cache shared by the registered scenes (prefabs and icons stay parsed across scene changes).
std::shared_ptr<ContentCache> SharedCache();
// Whether the shared cache keeps the parsed data files once a scene is built (the default, for runs
// that load scenes again and again). A windowed game lets them go: several megabytes it needs no more.
void SetKeepParsedFiles(bool keep);

}  // namespace content
