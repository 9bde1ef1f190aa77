#!/usr/bin/env python3
"""Writes the bar corner of the lobby: the bar cabinet with its bottle slots and door, the bottle
crates, the money safe's spawner and the throw button. Run from the repository root after
gen_content.py; commit its output (data/scenes/game/bar.json)."""
import json

from gen_content import L_ACT, L_WALL, box, collider, cyl, label, obj, parts
from gen_guests import image, rect, text

LOBBY = "Hotel/Lobby"
CAB = LOBBY + "/BarCabinet"
UI = "BarUI"

# Cabinet: 1.6 m wide, 2 m tall, 0.5 m deep; its front (+z) faces the lobby.
W, H, D = 1.6, 2.0, 0.5
SHELVES = (1.465, 0.965, 0.465)  # tops of the three shelves, the first slots on the highest
PER_SHELF = 6
# A slot's name is the bottle kind it takes: wine ("1") on top, beer ("0") in the middle, both below.
KINDS = ["1"] * 6 + ["0"] * 6 + ["0", "1"] * 3
FULL_AT_START = {0, 1, 2, 6, 7, 8}
CRATES = 3
BOTTLES_PER_CRATE = 6

WOOD = "#5a3a2c"
WOOD_DARK = "#3e2620"
WOOD_LIGHT = "#9c6b4e"
BRASS = "#d4a64a"


def bottle_mesh(kind):
    """Bottle standing on its base (the slot is the shelf top)."""
    if kind == 1:  # wine: tall, dark green, cream label, burgundy foil
        return parts(cyl(0.042, 0.22, (0, 0.11, 0), "#1f4d2b", 10), cyl(0.03, 0.03, (0, 0.235, 0), "#1f4d2b", 10),
                     cyl(0.015, 0.08, (0, 0.29, 0), "#1f4d2b", 8), cyl(0.017, 0.035, (0, 0.32, 0), "#8e1b2f", 8),
                     cyl(0.044, 0.09, (0, 0.1, 0), "#f1e4c6", 10))
    # beer: shorter, amber, red label, gold cap
    return parts(cyl(0.038, 0.17, (0, 0.085, 0), "#9a5a12", 10), cyl(0.026, 0.03, (0, 0.185, 0), "#9a5a12", 10),
                 cyl(0.014, 0.07, (0, 0.235, 0), "#9a5a12", 8), cyl(0.016, 0.015, (0, 0.275, 0), "#e0b84a", 8),
                 cyl(0.04, 0.07, (0, 0.08, 0), "#c62828", 10))


MESHES = {"bottle_beer": bottle_mesh(0), "bottle_wine": bottle_mesh(1)}
MESH_OF_KIND = ["@bottle_beer", "@bottle_wine"]
BOTTLE_MAT = {"color": "#ffffff"}


def bottle(name, kind, pos=(0, 0, 0)):
    return obj(name, pos=pos, comps=[{"type": "MeshRenderer", "mesh": MESH_OF_KIND[kind], "material": BOTTLE_MAT}])


def slot_pos(i):
    shelf, col = divmod(i, PER_SHELF)
    return (-0.625 + 0.25 * col, SHELVES[shelf], 0.0)


def cabinet():
    carcass = parts(
        box((W, 0.12, D - 0.02), (0, 0.06, 0), WOOD_DARK),                 # plinth
        box((W, 0.04, D), (0, 0.14, 0), WOOD),                              # bottom
        box((0.05, H - 0.12, D), (-W / 2 + 0.025, 0.06 + (H - 0.12) / 2, 0), WOOD),
        box((0.05, H - 0.12, D), (W / 2 - 0.025, 0.06 + (H - 0.12) / 2, 0), WOOD),
        box((W - 0.1, H - 0.16, 0.03), (0, 0.08 + (H - 0.16) / 2, -D / 2 + 0.015), "#2b1a14"),   # back
        box((W - 0.12, 1.55, 0.01), (0, 1.0, -D / 2 + 0.035), "#6b5140"),  # back lining behind the bottles
        box((W, 0.05, D), (0, H - 0.025, 0), WOOD),                         # top
        box((W + 0.1, 0.08, D + 0.08), (0, H + 0.04, 0.02), WOOD_DARK),     # crown
        box((W - 0.16, 0.03, 0.04), (0, H - 0.08, D / 2 - 0.06), "#fff3c4"),  # light strip under the top
        [box((W - 0.1, 0.03, D - 0.06), (0, top - 0.015, -0.02), WOOD_LIGHT) for top in SHELVES],
        [box((W - 0.1, 0.02, 0.02), (0, top + 0.01, D / 2 - 0.08), BRASS) for top in SHELVES],  # bottle rails
    )
    slots = []
    for i, kind in enumerate(KINDS):
        filled = [bottle("Bottle", int(kind))] if i in FULL_AT_START else None
        slots.append(obj("Slot_%d" % i, pos=slot_pos(i), children=[obj(kind, children=filled)]))
    # The door hangs on its right-hand hinge and swings out towards the lobby.
    leaf_w, leaf_h = W - 0.08, H - 0.26
    frame = parts(box((leaf_w, 0.05, 0.03), (-leaf_w / 2, 0.025, 0), WOOD_DARK),
                  box((leaf_w, 0.05, 0.03), (-leaf_w / 2, leaf_h - 0.025, 0), WOOD_DARK),
                  box((0.05, leaf_h, 0.03), (-0.025, leaf_h / 2, 0), WOOD_DARK),
                  box((0.05, leaf_h, 0.03), (-leaf_w + 0.025, leaf_h / 2, 0), WOOD_DARK),
                  box((0.02, 0.22, 0.04), (-leaf_w + 0.07, leaf_h / 2, 0.03), BRASS))          # handle
    door = obj("GlassDoor", pos=(W / 2 - 0.04, 0.17, D / 2 + 0.02),
               comps=[{"type": "Animator", "controller": "animators/cabinet.json"},
                      {"type": "Dolap", "anim": CAB + "/GlassDoor"}],
               children=[obj("Frame", mesh=frame),
                         obj("Glass", mesh=glass(leaf_w - 0.08, leaf_h - 0.08, -leaf_w / 2, leaf_h / 2),
                             material={"color": [1, 1, 1, 0.3], "transparent": True})])
    return obj("BarCabinet", pos=(9.5, 0, 7.0), rot=(0, 270, 0), tag="dolap", layer=L_ACT, mesh=carcass,
               comps=[collider((W, H + 0.1, D + 0.1), (0, (H + 0.1) / 2, 0.03)),
                      {"type": "NavWalkable", "area": "NotWalkable"},
                      {"type": "BarKontrol",
                       "allSiseYeri": ["%s/Slots/Slot_%d/%s" % (CAB, i, k) for i, k in enumerate(KINDS)]}],
               children=[obj("Slots", children=slots), door,
                         obj("CabinetView", pos=(0, 1.6, 1.55), rot=(10, 180, 0)),
                         obj("SignBoard", pos=(0, 2.8, -D / 2 + 0.02), mesh=parts(
                             box((1.2, 0.5, 0.04), (0, 0, 0), "#2a1b15"), box((1.28, 0.58, 0.02), (0, 0, -0.02), BRASS)),
                             children=[label("Sign", "BAR", (0, -0.02, 0.03), 0.34, "#ffd23f", rot=(0, 180, 0))])])


def glass(w, h, cx, cy):
    """A pane with two light streaks across it, so it reads as glass."""
    streaks = [box((0.06 + 0.05 * k, h * 0.55, 0.012), (cx - 0.15 + 0.22 * k, cy + 0.15, 0.001), "#ffffff", (0, 0, 28))
               for k in range(2)]
    return parts(box((w, h, 0.01), (cx, cy, 0), "#8fc8e8"), streaks)


def crate(i, pos):
    name = "Crate_%d" % i
    w, h, d = 0.44, 0.24, 0.3
    look = parts(box((w, 0.03, d), (0, 0.015, 0), "#a8733d"),
                 [box((w, h, 0.02), (0, h / 2, s * (d / 2 - 0.01)), "#c58b3a") for s in (-1, 1)],
                 [box((0.02, h, d - 0.04), (s * (w / 2 - 0.01), h / 2, 0), "#c58b3a") for s in (-1, 1)],
                 [box((0.025, 0.05, d - 0.04), (s * (w / 2 - 0.0125), h - 0.06, 0), "#5d3b1f") for s in (-1, 1)],
                 box((w - 0.04, 0.012, 0.012), (0, h - 0.02, 0), "#8d5a2b"),          # divider
                 box((0.2, 0.08, 0.005), (0, 0.11, d / 2 + 0.003), "#f4e1b5"))          # label
    bottles = []
    for k in range(BOTTLES_PER_CRATE):
        col, row = divmod(k, 2)
        bottles.append(bottle("Bottle_%d" % k, 0, (-0.13 + 0.13 * col, 0.03, -0.07 + 0.14 * row)))
    path = LOBBY + "/Crates/" + name
    return obj(name, pos=pos, rot=(0, 90, 0), tag="kasa", layer=L_ACT, mesh=look,
               comps=[collider((w, 0.36, d), (0, 0.18, 0)),
                      {"type": "Kasa", "allSise": ["%s/Bottle_%d" % (path, k) for k in range(BOTTLES_PER_CRATE)],
                       "allMesh": MESH_OF_KIND, "allMat": [BOTTLE_MAT, BOTTLE_MAT]}],
               children=bottles)


def corner():
    """What makes the east end of the lobby read as a bar: a dark floor, a counter with stools, a lamp."""
    floor = box((2.4, 0.012, 7.0), (8.8, 0.006, 6.7), "#5b4032")
    counter = parts(box((0.5, 1.05, 1.8), (0, 0.525, 0), WOOD), box((0.62, 0.05, 1.95), (0, 1.075, 0), "#2a1b15"),
                    box((0.04, 0.04, 1.8), (-0.29, 0.18, 0), BRASS))
    stool = lambda z: parts(cyl(0.03, 0.72, (0, 0.36, 0), "#9e9e9e", 8), cyl(0.2, 0.02, (0, 0.01, 0), "#616161", 12),
                            cyl(0.19, 0.08, (0, 0.76, 0), "#8e1b2f", 12), cyl(0.15, 0.015, (0, 0.3, 0), "#9e9e9e", 10))
    lamp = parts(cyl(0.01, 1.2, (0, -0.6, 0), "#222222", 6), cyl(0.16, 0.14, (0, -1.25, 0), "#2a1b15", 12),
                 cyl(0.1, 0.02, (0, -1.33, 0), "#fff3c4", 10))
    return [
        obj("BarFloor", mesh=floor),
        obj("BarCounter", pos=(8.1, 0, 4.5), mesh=counter, layer=L_WALL,
            comps=[collider((0.5, 1.1, 1.8), (0, 0.55, 0)), {"type": "NavWalkable", "area": "NotWalkable"}]),
        obj("BarStool_0", pos=(7.55, 0, 4.1), mesh=stool(0), layer=L_WALL,
            comps=[collider((0.4, 0.8, 0.4), (0, 0.4, 0)), {"type": "NavWalkable", "area": "NotWalkable"}]),
        obj("BarStool_1", pos=(7.55, 0, 4.9), mesh=stool(0), layer=L_WALL,
            comps=[collider((0.4, 0.8, 0.4), (0, 0.4, 0)), {"type": "NavWalkable", "area": "NotWalkable"}]),
        obj("BarLamp", pos=(8.1, 3.85, 4.5), mesh=lamp),
    ]


def throw_button():
    # A bottle drawn in the button's face, the word beside it.
    icon = [rect("Body", (0, 0.5), (0, 0.5), (62, -14), (40, 74), comps=[image("#2e7d32", 40, 74, raycast=False)]),
            rect("Neck", (0, 0.5), (0, 0.5), (62, 34), (16, 30), comps=[image("#2e7d32", 16, 30, "rect", False)]),
            rect("Cap", (0, 0.5), (0, 0.5), (62, 52), (20, 10), comps=[image("#c62828", 20, 10, "rect", False)]),
            rect("Label", (0, 0.5), (0, 0.5), (62, -14), (40, 26), comps=[image("#f1e4c6", 40, 26, "rect", False)])]
    return rect("FirlatBTN", (0.5, 0), (0.5, 0), (0, 60), (380, 130), pivot=(0.5, 0), scale=0, comps=[
        image("#ef6c00f2", 380, 130), {"type": "Button", "onClick": [{"target": "Player", "method": "Etkilesim.FirlatBTN"}]},
    ], children=[
        # The face sits a little above the rim, as on the other context buttons.
        rect("Face", (0, 0), (1, 1), (0, 5), (-12, -22), comps=[image("#fb8c00", 380, 130, raycast=False)]),
        rect("Icon", (0, 0), (0, 1), (0, 0), (124, 0), pivot=(0, 0.5), children=icon),
        rect("Text", (0, 0), (1, 1), (50, 0), (-100, 0), comps=[text("THROW", 50, bold=True)]),
    ])


def main():
    lobby_children = [cabinet(),
                      obj("Crates", children=[crate(i, (9.55, 0, 8.5 + 0.62 * i)) for i in range(CRATES)])] + corner()
    spawner = obj("SafeSpawner", comps=[{"type": "KasaKontrol", "paraKasasi": "prefabs/rewards.json#MoneySafe",
                                         "spawnYeri": "Outside/SafePlace", "saniye1": 180, "saniye2": 60}])
    ui = {"name": UI, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 9}],
        "children": [throw_button()]}
    doc = {"meshes": MESHES, "objects": [spawner, ui], "patches": [{"patch": LOBBY, "children": lobby_children}]}
    with open("data/scenes/game/bar.json", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
