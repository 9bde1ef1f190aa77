/*
 * Checks that a slash-separated path finds the objects named by its last part whose ancestors
 * match the earlier parts in order, with gaps allowed. One tree serves a table of paths, then a
 * room is switched off to test the flag that lets inactive objects in.
 */
#include <gtest/gtest.h>

#include "engine/core/ObjectPath.h"
#include "engine/core/Scene.h"

using namespace eng;

// Hotel / Rooms / Oda_1 / DoorHinge / Door, a second room with its own Door, and a lone "Door".
TEST(ObjectPath, EachPartNamesAnObjectSomewhereBelowTheOneBefore) {
    Scene scene;
    GameObject* hotel = scene.CreateGameObject("Hotel");
    GameObject* rooms = scene.CreateGameObject("Rooms", &hotel->transform());
    GameObject* oda1 = scene.CreateGameObject("Oda_1", &rooms->transform());
    GameObject* hinge = scene.CreateGameObject("DoorHinge", &oda1->transform());
    GameObject* door1 = scene.CreateGameObject("Door", &hinge->transform());
    GameObject* oda2 = scene.CreateGameObject("Oda_2", &rooms->transform());
    GameObject* door2 = scene.CreateGameObject("Door", &oda2->transform());
    GameObject* lone = scene.CreateGameObject("Door");
    // Has a slash in its own name, and no A with a B below it exists, so only a match on the whole
    // name finds it.
    GameObject* slashName = scene.CreateGameObject("A/B");

    struct Case {
        const char* path;
        std::vector<GameObject*> want;
    };
    // The order of the results counts too; creation order and a walk down the tree both give
    // door1, door2, lone.
    const Case cases[] = {
        {"Door", {door1, door2, lone}},
        {"Oda_1/Door", {door1}},  // not a direct child
        {"Hotel/Oda_2/Door", {door2}},
        {"Rooms/Door", {door1, door2}},
        {"Oda_1/Rooms/Door", {}},  // parts must go downwards
        {"Oda_2/DoorHinge/Door", {}},
        {"Door/Door", {}},
        {"Oda_1/", {}},
        {"/Door", {}},
        {"Oda_1//Door", {}},
        {"", {}},
        {"A/B", {slashName}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindObjectsByPath(scene, c.path, false), c.want) << c.path;

    // door2 stays switched on itself and becomes inactive only through its room.
    oda2->SetActive(false);
    EXPECT_EQ(FindObjectsByPath(scene, "Rooms/Door", false), std::vector<GameObject*>{door1});
    EXPECT_EQ(FindObjectsByPath(scene, "Rooms/Door", true), (std::vector<GameObject*>{door1, door2}));
}
