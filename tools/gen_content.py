#!/usr/bin/env python3
"""Writes the hotel's generated scene, prefab and catalog data under data/.

The generated files are committed; the build never runs this. Item values are kept by hand in
data/catalog.csv; this script copies them into data/catalog.json and makes each item's mesh, prefab and
icon. Run it from anywhere:
    python3 tools/gen_content.py [OUTPUT_FOLDER]
(default: data/). Standard library only. One unit is one metre; +X right, +Y up, +Z forward
(left-handed, Euler degrees).
"""
import csv
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# Layers (see docs/data-format.md): 0 decoration, 3 floors, 7 toilet floors, 8 player, 9 zones and
# blockers, 10 people, 11 interactive objects, 12 furniture, 19 walls, 22 ceilings.
L_FLOOR, L_WC, L_PLAYER, L_ZONE, L_PEOPLE, L_ACT, L_FURN, L_WALL, L_CEIL = 3, 7, 8, 9, 10, 11, 12, 19, 22

WALL_T = 0.15
STOREY = 4.0
ROOM_H = 3.4


def r3(v):
    return [round(float(x), 4) for x in v]


def box(size, pos=(0, 0, 0), color="#ffffff", rot=None):
    d = {"shape": "box", "size": r3(size), "color": color}
    if any(pos):
        d["position"] = r3(pos)
    if rot:
        d["rotation"] = r3(rot)
    return d


def cyl(radius, height, pos=(0, 0, 0), color="#ffffff", seg=12, rot=None):
    d = {"shape": "cylinder", "radius": radius, "height": height, "segments": seg, "color": color}
    if any(pos):
        d["position"] = r3(pos)
    if rot:
        d["rotation"] = r3(rot)
    return d


def sphere(radius, pos=(0, 0, 0), color="#ffffff", seg=10):
    d = {"shape": "sphere", "radius": radius, "segments": seg, "color": color}
    if any(pos):
        d["position"] = r3(pos)
    return d


def parts(*ps):
    flat = []

    def add(p):
        if isinstance(p, list):
            for q in p:
                add(q)
        else:
            flat.append(p)

    add(list(ps))
    return {"shape": "parts", "parts": flat}


def collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": r3(size)}
    if any(center):
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def obj(name, pos=None, rot=None, tag=None, layer=None, mesh=None, comps=None, children=None, active=None,
        scale=None, material=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if pos is not None and any(pos):
        o["position"] = r3(pos)
    if rot is not None and any(rot):
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = scale
    if mesh is not None:
        o["mesh"] = mesh
    if material is not None:
        o["material"] = material
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def label(name, text, pos, size=0.22, color="#ffffff", rot=None, active=None, billboard=False, hide_nearer=0.0):
    c = {"type": "WorldText", "text": text, "size": size, "color": color}
    if billboard:
        c["billboard"] = True
    if hide_nearer:
        c["hideNearerThan"] = hide_nearer
    return obj(name, pos=pos, rot=rot, comps=[c], active=active)


def walk():
    return {"type": "NavWalkable", "area": "Walkable", "applyToChildren": False}


def solid(name, center, size, tag=None, layer=L_WALL, extra=None, children=None):
    """A collider-only piece; its look is part of a merged mesh."""
    comps = [collider(size)] + (extra or [])
    return obj(name, pos=center, tag=tag, layer=layer, comps=comps, children=children)


# ---------------------------------------------------------------------------------------------------
# People

SKIN = ["#f1c7a0", "#d9a27a", "#a86f4c", "#7a4b30"]
HAIR = ["#2b1d14", "#6b4423", "#d9b25f", "#1a1a1a", "#9a3b22"]


def person(shirt, pants, skin, hair, female=False, hat=None):
    p = [
        box((0.13, 0.8, 0.15), (-0.1, 0.4, 0), pants),
        box((0.13, 0.8, 0.15), (0.1, 0.4, 0), pants),
        box((0.42, 0.6, 0.24), (0, 1.12, 0), shirt),
        box((0.1, 0.55, 0.12), (-0.27, 1.12, 0), shirt),
        box((0.1, 0.55, 0.12), (0.27, 1.12, 0), shirt),
        box((0.09, 0.1, 0.1), (-0.27, 0.8, 0), skin),
        box((0.09, 0.1, 0.1), (0.27, 0.8, 0), skin),
        box((0.1, 0.08, 0.1), (0, 1.46, 0), skin),
        sphere(0.15, (0, 1.62, 0), skin, 8),
        box((0.32, 0.1, 0.3), (0, 1.75, -0.01), hair),
    ]
    if female:
        p.append({"shape": "wedge", "size": [0.46, 0.45, 0.3], "position": [0, 0.72, 0], "rotation": [0, 0, 0],
                  "color": shirt})
        p.append(box((0.32, 0.35, 0.08), (0, 1.55, -0.14), hair))
    if hat:
        p.append(cyl(0.17, 0.1, (0, 1.8, 0), hat, 10))
    return parts(p)


def person_obj(name, pos, yaw, variant):
    shirts = ["#c0392b", "#2e86c1", "#27ae60", "#8e44ad", "#f39c12", "#16a085", "#d35400", "#34495e"]
    pants = ["#2c3e50", "#5d4037", "#1f3a60", "#555555"]
    v = variant
    mesh = person(shirts[v % len(shirts)], pants[v % len(pants)], SKIN[v % len(SKIN)], HAIR[v % len(HAIR)],
                  female=(v % 2 == 1))
    # Solid, so the player walks round a person instead of putting the camera inside one.
    body = {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}
    return obj(name, pos=pos, rot=(0, yaw, 0), layer=L_PEOPLE, mesh=mesh, comps=[body])


# ---------------------------------------------------------------------------------------------------
# Rooms

ROOM_COLOURS = ["#e8dcc8", "#dfe8d8", "#d8e2ea", "#eadbdb", "#e6e1cf", "#dcd6e8", "#d6e6e2"]


def arrow(name, pos, active=False, color="#ffd23f"):
    mesh = parts(box((0.12, 0.35, 0.12), (0, 0.25, 0), color),
                 {"shape": "wedge", "size": [0.32, 0.22, 0.12], "position": [0, -0.02, 0], "rotation": [90, 0, 0],
                  "color": color})
    return obj(name, pos=pos, mesh=mesh, active=active, material={"color": "#ffffff", "unlit": True})


def ui_rect(amin=(0, 0), amax=(1, 1), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui_image(color, shape=None, size=(64, 64), **fields):
    c = {"type": "Image", "color": "#ffffff" if shape else color, "raycastTarget": False}
    if shape:
        c["sprite"] = {"color": color, "size": list(size), "shape": shape}
    c.update(fields)
    return c


def sleeping_bar(pos):
    """The bar over a door that fills while a guest sleeps: a world-space canvas of 200 x 40 units
    (0.9 m x 0.18 m), read from the corridor. `Fill` has its pivot at its left end, so scaling its x
    from 0 to 1 fills the bar from the left."""
    track = ((0, 0), (1, 1))
    return {"name": "SleepingBar", "position": r3(pos), "active": False,
            "components": [{"type": "Canvas", "renderMode": "WorldSpace", "worldSize": [200, 40],
                            "unitSize": 0.0045}],
            "children": [
                {"name": "Back", "components": [ui_rect(), ui_image("#1b2430e6", "rounded", (200, 40))]},
                {"name": "Icon", "components": [
                    ui_rect((0, 0), (0, 1), (22, 1), (40, 0)),
                    {"type": "Text", "text": "Zz", "fontSize": 24, "bold": True, "color": "#9fd8ff",
                     "alignment": "MiddleCenter", "horizontalOverflow": "Overflow"}]},
                {"name": "Track", "components": [ui_rect(*track, (21, 0), (-58, -16)),
                                                 ui_image("#0b1118", "rounded", (160, 24))]},
                # With its pivot at the left end, the fill's left edge sits 50 units in (like the track's).
                {"name": "Fill", "components": [ui_rect(*track, (50, 0), (-58, -16), (0, 0.5)),
                                                ui_image("#5dd35d", "rounded", (160, 24))]},
            ]}


def truck_bar_prefab():
    """The countdown over a delivery: a world-space canvas of 380 x 120 units (2.3 m x 0.7 m) that always
    faces the player, with the remaining time (`sure_txt`) and the skip button (`skipBTN`: energy icon,
    cost `skip_txt`, "SKIP"), which a horizontal group lays out and sizes to its content."""
    def text(name, value, size, rect, color="#ffffff", align="MiddleLeft", **fields):
        t = {"type": "Text", "text": value, "fontSize": size, "bold": True, "color": color, "alignment": align,
             "horizontalOverflow": "Overflow"}
        t.update(fields)
        return {"name": name, "components": [rect] + [t]}
    centred = ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (10, 50))
    button = {"name": "skipBTN", "components": [
        ui_rect((1, 0.5), (1, 0.5), (-14, -8), (180, 76), (1, 0.5)),
        {"type": "Image", "color": "#ffffff", "sprite": {"color": "#2e9d4a", "size": [180, 76], "shape": "rounded"}},
        {"type": "Button", "onClick": [{"target": ".", "method": "KamyonBar.SkipIt"}]},
        {"type": "HorizontalLayoutGroup", "padding": {"left": 14, "right": 16, "top": 0, "bottom": 0}, "spacing": 6,
         "childAlignment": "MiddleCenter", "childControlWidth": True, "childForceExpandWidth": False,
         "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
        "children": [
            {"name": "Icon", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (28, 34)),
                                            {"type": "Image", "color": "#ffe14d", "raycastTarget": False},
                                            {"type": "ShapeIcon", "shape": "bolt", "size": 64},
                                            {"type": "LayoutElement", "preferredWidth": 28}]},
            text("skip_txt", "10", 32, centred),
            text("Label", "SKIP", 26, centred, "#e8ffe8"),
        ]}
    root = {"name": "KamyonBar", "tag": "kamyonBar", "components": [
        {"type": "Canvas", "renderMode": "WorldSpace", "worldSize": [380, 120], "unitSize": 0.006,
         "billboard": True},
        {"type": "KamyonBar", "sure_txt": "sure_txt", "skip_txt": "skipBTN/skip_txt", "skipBTN": "skipBTN"},
        # Played once the order is ready: the bar pops.
        {"type": "TweenAnimation", "animationType": "Scale", "to": [1.15, 1.15, 1.15], "duration": 0.25,
         "ease": "OutBack", "loops": 2, "loopType": "Yoyo", "autoPlay": False}],
        "children": [
            {"name": "Back", "components": [ui_rect(), ui_image("#1b2430e6", "rounded", (380, 120))]},
            text("Title", "DELIVERY", 22, ui_rect((0, 1), (0.6, 1), (18, -10), (0, 30), (0, 1)), "#9fd8ff"),
            text("sure_txt", "00:00", 48, ui_rect((0, 0), (0, 1), (18, -14), (156, -40), (0, 0.5)),
                 resizeTextForBestFit=True, resizeTextMinSize=24),
            button,
        ]}
    return {"prefab": root}


ROOM_DEPTH = 7.0
ROOM_PREFABS = {5.0: "room_narrow", 5.2: "room_wide"}  # one prefab per room width


def room_meshes():
    """Meshes every room shares whatever its width; the prefabs name them as "@name"."""
    door_w = 1.0

    def curtain(side):
        closed = box((1.0, 1.6, 0.05), (0, 0, 0), "#b03a48")
        opened = box((0.22, 1.6, 0.09), (side * 0.39, 0, 0), "#b03a48")
        return {"shape": "blend", "base": closed, "shapes": [{"name": "open", "target": opened}]}

    return {
        "door": parts(box((door_w - 0.04, 2.1, 0.05), ((door_w - 0.04) / 2, 1.05, 0), "#8a5a33"),
                      box((0.06, 0.06, 0.1), (door_w - 0.16, 1.0, 0), "#d4af37"),
                      box((0.5, 0.14, 0.012), (door_w / 2, 1.65, -0.03), "#f3e3c3")),
        "boards": parts(box((1.3, 0.16, 0.04), (0, 1.5, 0), "#a97c50", (0, 0, 28)),
                        box((1.3, 0.16, 0.04), (0, 0.8, 0), "#9b6f45", (0, 0, -25)),
                        box((1.2, 0.16, 0.04), (0, 1.95, 0), "#a97c50", (0, 0, 4))),
        "incomeSign": parts(box((0.4, 0.4, 0.04), (0, 0, 0), "#2e7d32"), box((0.3, 0.3, 0.05), (0, 0, 0), "#43a047")),
        "curtainL": curtain(-1),
        "curtainR": curtain(1),
        "bin": cyl(0.16, 0.38, (0, 0.19, 0), "#7f8c8d"),
        "lamp": parts(cyl(0.25, 0.06, (0, ROOM_H - 0.03, ROOM_DEPTH / 2), "#fff6d8")),
    }


def room_prefab(width):
    """A guest room whose door wall lies on local z = 0 and which extends to +z. The instance gives the
    room its number label, door id and wall colour (see room_instance)."""
    depth = ROOM_DEPTH
    w2 = width / 2
    door_x0 = -w2 + 0.7  # hinge, room-local
    door_w = 1.0
    bath_w, bath_d = 2.0, 2.4

    # Look: two merged meshes for the shell of the room; the walls are white so the instance's
    # material colour paints them.
    shell = []
    paint = []
    t = WALL_T
    white = "#ffffff"
    shell.append(box((width, 0.1, depth), (0, -0.05, depth / 2), "#b58b5a"))            # wooden floor
    shell.append(box((bath_w, 0.02, bath_d), (w2 - bath_w / 2, 0.01, depth - bath_d / 2), "#cfe3ea"))  # tiles
    shell.append(box((width, 0.1, depth), (0, ROOM_H + 0.05, depth / 2), "#f4f1ea"))    # ceiling
    paint.append(box((width, ROOM_H, t), (0, ROOM_H / 2, depth - t / 2), white))         # back
    paint.append(box((t, ROOM_H, depth), (-w2 + t / 2, ROOM_H / 2, depth / 2), white))   # left
    paint.append(box((t, ROOM_H, depth), (w2 - t / 2, ROOM_H / 2, depth / 2), white))    # right
    left_w = door_x0 + w2
    right_w = w2 - (door_x0 + door_w)
    paint.append(box((left_w, ROOM_H, t), (-w2 + left_w / 2, ROOM_H / 2, t / 2), white))
    paint.append(box((right_w, ROOM_H, t), (w2 - right_w / 2, ROOM_H / 2, t / 2), white))
    paint.append(box((door_w, ROOM_H - 2.15, t), (door_x0 + door_w / 2, (ROOM_H + 2.15) / 2, t / 2), white))
    shell.append(box((t, ROOM_H, bath_d - 0.2), (w2 - bath_w, ROOM_H / 2, depth - (bath_d - 0.2) / 2), "#e9eef0"))
    # Door frame (reaching 1 cm into the opening, so no face of it lies in the plane of a wall's end
    # face: the two meshes would fight over those pixels) and the window on the back wall.
    shell.append(box((0.09, 2.2, 0.2), (door_x0 - 0.035, 1.1, t / 2), "#6d4c33"))
    shell.append(box((0.09, 2.2, 0.2), (door_x0 + door_w + 0.035, 1.1, t / 2), "#6d4c33"))
    shell.append(box((1.9, 1.3, 0.04), (-0.6, 1.75, depth - t - 0.01), "#9fd3ee"))
    shell.append(box((2.0, 0.08, 0.12), (-0.6, 2.44, depth - t - 0.05), "#ffffff"))
    shell.append(box((2.0, 0.08, 0.12), (-0.6, 1.06, depth - t - 0.05), "#ffffff"))

    ch = []
    ch.append(obj("Shell", mesh=parts(shell)))
    ch.append(obj("WallPaint", mesh=parts(paint), material={"color": ROOM_COLOURS[0]}))
    # Collision and placement surfaces.
    ch.append(solid("Floor", (-bath_w / 2, -0.05, depth / 2), (width - bath_w, 0.1, depth), "zemin", L_FLOOR,
                    [walk()]))
    ch.append(solid("Floor_2", (w2 - bath_w / 2, -0.05, (depth - bath_d) / 2), (bath_w, 0.1, depth - bath_d), "zemin",
                    L_FLOOR, [walk()]))
    ch.append(solid("BathFloor", (w2 - bath_w / 2, -0.04, depth - bath_d / 2), (bath_w, 0.1, bath_d), "zeminwc", L_WC,
                    [walk()]))
    ch.append(solid("Ceiling", (0, ROOM_H + 0.05, depth / 2), (width, 0.1, depth), "tavan", L_CEIL))

    # Walls that take wall items carry, on the child PlacementAngle, the rotation an item hung there
    # gets (relative to the room, so it turns with the room).
    def wall(name, center, size, item_yaw):
        angle = obj("PlacementAngle", rot=(0, item_yaw, 0))
        return solid(name, center, size, "duvar", L_WALL, children=[angle])

    walls = [
        wall("Wall_Back", (0, ROOM_H / 2, depth - t / 2), (width, ROOM_H, t), 180),
        wall("Wall_Left", (-w2 + t / 2, ROOM_H / 2, depth / 2), (t, ROOM_H, depth), 90),
        wall("Wall_Right", (w2 - t / 2, ROOM_H / 2, depth / 2), (t, ROOM_H, depth), 270),
        solid("Wall_Front_L", (-w2 + left_w / 2, ROOM_H / 2, t / 2), (left_w, ROOM_H, t), "duvar"),
        solid("Wall_Front_R", (w2 - right_w / 2, ROOM_H / 2, t / 2), (right_w, ROOM_H, t), "duvar"),
        solid("Wall_Front_Top", (door_x0 + door_w / 2, (ROOM_H + 2.15) / 2, t / 2), (door_w, ROOM_H - 2.15, t),
              "duvar"),
        wall("Wall_Bath", (w2 - bath_w, ROOM_H / 2, depth - (bath_d - 0.2) / 2), (t, ROOM_H, bath_d - 0.2), 270),
    ]
    ch.append(obj("Walls", children=walls, comps=[{"type": "NavWalkable", "area": "NotWalkable"}]))

    # The door turns about its hinge (the leaf's origin); open, it swings into the room.
    kapi = {"type": "Kapi", "odaID": -1, "kapiAcilmaAcisi": [0, -90, 0], "kapiKapanmaAcisi": [0, 0, 0],
            "sleepingBar": "SleepingBar/Fill", "canvasSleeping": "SleepingBar"}
    door = obj("Door", tag="door", layer=L_ACT, mesh="@door",
               comps=[collider((door_w - 0.04, 2.1, 0.08), ((door_w - 0.04) / 2, 1.05, 0)),
                      {"type": "NavWalkable", "area": "Ignore"}, kapi],
               children=[label("Number", "", ((door_w - 0.04) / 2, 1.65, -0.04), 0.12, "#3b2a1a")])
    ch.append(obj("DoorHinge", pos=(door_x0 + 0.02, 0, t / 2), children=[door]))

    cx_door = door_x0 + door_w / 2
    ch.append(obj("Boards", pos=(cx_door, 0, -0.06), mesh="@boards"))
    ch.append(label("SignOccupied", "<color=red>OCCUPIED</color>", (cx_door, 2.35, -0.06), 0.16, active=False))
    ch.append(label("SignCleaning", "<color=yellow>CLEANING NEEDED</color>", (cx_door, 2.35, -0.06), 0.14,
                    active=False))
    ch.append(sleeping_bar((cx_door, 2.62, -0.08)))
    ch.append(obj("IncomeSign", pos=(door_x0 + door_w + 0.55, 1.55, -0.05), tag="income", layer=L_ACT,
                  mesh="@incomeSign", comps=[collider((0.42, 0.42, 0.08))],
                  children=[label("Text", "<color=yellow>$</color>", (0, 0, -0.04), 0.22)]))
    ch.append(obj("EntryTrigger", pos=(cx_door, 1.0, 1.1), layer=L_ZONE, comps=[collider((1.2, 2.0, 1.2), trigger=True), {"type": "OdaGirisi"}]))
    ch.append(obj("EntryCollider", pos=(cx_door, 1.05, t / 2), layer=L_ZONE,
                  comps=[collider((door_w, 2.1, 0.2)), {"type": "NavWalkable", "area": "Ignore"}]))
    ch.append(obj("RubbishPoint", pos=(-0.4, 0.05, depth / 2)))

    # Curtains: blend shape 0 at 100 is open (bunched at the side), at 0 closed.
    def curtain(name, side, mesh):
        return obj(name, pos=(-0.6 + side * 0.5, 1.75, depth - t - 0.12), tag="perde", layer=L_ACT,
                   comps=[{"type": "MeshRenderer", "mesh": mesh, "blendWeights": [100]},
                          collider((1.0, 1.6, 0.1))])

    ch.append(obj("Curtains", children=[
        curtain("Curtain_L", -1, "@curtainL"), curtain("Curtain_R", 1, "@curtainR"),
        arrow("CurtainArrow_L", (-1.1, 2.85, depth - 0.5)), arrow("CurtainArrow_R", (-0.1, 2.85, depth - 0.5))]))
    ch.append(obj("Bin", pos=(-w2 + 0.35, 0, 0.55), tag="copKovasi", mesh="@bin",
                  comps=[collider((0.32, 0.38, 0.32), (0, 0.19, 0))]))
    ch.append(obj("Lamp", mesh="@lamp"))
    oda = {"type": "Oda", "odaID": -1, "odaSalonCollider": "EntryCollider", "copSpawnPos": "RubbishPoint",
           "odaDoluYazisi": "SignOccupied", "odaTemizleYazisi": "SignCleaning", "tahtalar": "Boards",
           "allPerde": ["Curtains/Curtain_L", "Curtains/Curtain_R"],
           "allPerdeOk": ["Curtains/CurtainArrow_L", "Curtains/CurtainArrow_R"]}
    return obj("Oda", comps=[oda], children=ch)


def room_prefabs():
    return {"meshes": room_meshes(), "prefabs": {name: room_prefab(w) for w, name in ROOM_PREFABS.items()}}


def room_instance(rid, cx, zdoor, facing, y, width):
    """Room `rid` with its door wall on z = zdoor; `facing` +1 means the room extends to +z."""
    inst = {"name": "Oda_%d" % rid, "prefab": "prefabs/room.json#" + ROOM_PREFABS[width],
            "position": r3((cx, y, zdoor))}
    if facing < 0:
        inst["rotation"] = [0, 180, 0]
    inst["set"] = {
        ".": {"Oda": {"odaID": rid}},
        "DoorHinge/Door": {"Kapi": {"odaID": rid}},
        "DoorHinge/Door/Number": {"WorldText": {"text": str(rid + 1)}},
        "WallPaint": {"MeshRenderer": {"material": {"color": ROOM_COLOURS[rid % len(ROOM_COLOURS)]}}},
    }
    return inst


# ---------------------------------------------------------------------------------------------------
# The building

def building():
    looks = []  # merged static look of halls, stairs and facade
    solids = []
    floors = []

    def slab(name, x0, x1, z0, z1, top, color, tag=None, layer=L_FLOOR, walkable=True, look=True):
        c = ((x0 + x1) / 2, top - 0.1, (z0 + z1) / 2)
        s = (x1 - x0, 0.2, z1 - z0)
        if look:
            looks.append(box(s, c, color))
        floors.append(solid(name, c, s, tag, layer, [walk()] if walkable else None))

    def wallx(name, x0, x1, z, y0, y1, color="#efe6d6"):
        c = ((x0 + x1) / 2, (y0 + y1) / 2, z)
        s = (x1 - x0, y1 - y0, WALL_T)
        looks.append(box(s, c, color))
        solids.append(solid(name, c, s))

    def wallz(name, z0, z1, x, y0, y1, color="#efe6d6"):
        c = (x, (y0 + y1) / 2, (z0 + z1) / 2)
        s = (WALL_T, y1 - y0, z1 - z0)
        looks.append(box(s, c, color))
        solids.append(solid(name, c, s))

    # Ground floor: lobby x -10..10, z 0..12; corridor z 12..15, x -10..19.
    slab("LobbyFloor", -10, 10, 0, 12, 0, "#d9c9a8", None)
    slab("CorridorFloor", -10, 19, 12, 15, 0, "#c8b48e", None)
    slab("StairLanding", 15, 16.5, 15, 18, 0, "#c8b48e", None)
    looks.append(box((20, 0.1, 12), (0, 3.85, 6), "#f7f3ea"))           # lobby ceiling
    looks.append(box((29, 0.1, 3), (4.5, 3.85, 13.5), "#f7f3ea"))       # corridor ceiling
    wallx("LobbyFront_L", -10, -2, 0, 0, 4, "#f2e8d5")
    wallx("LobbyFront_R", 2, 10, 0, 0, 4, "#f2e8d5")
    wallx("LobbyFront_Top", -2, 2, 0, 3, 4, "#f2e8d5")
    wallz("LobbyWest", 0, 15, -10, 0, 8)
    wallz("LobbyEast", 0, 12, 10, 0, 4)
    wallx("CorridorSouth", 10, 19, 12, 0, 4)
    wallz("CorridorEnd", 12, 15, 19, 0, 4)
    wallx("StairSide", 16.5, 26.5, 15, 0, 7.6)
    wallx("StairNorth", 15, 29.5, 18, 0, 7.6)
    wallz("StairFoot", 15, 18, 15, 0, 4)

    # Stairs: 20 steps of 0.2 m over 10 m, rising towards +x; the player walks a ramp collider.
    stair_len = 10.0
    looks.append({"shape": "stairs", "size": [3.0, STOREY, stair_len], "steps": 20, "position": [21.5, 2.0, 16.5],
                  "rotation": [0, 90, 0], "color": "#b9a27c"})
    ang = math.degrees(math.atan2(STOREY, stair_len))
    ramp_len = math.hypot(STOREY, stair_len)
    stairs = [obj("Ramp", pos=(21.5, 2.0 - 0.12, 16.5), rot=(0, 0, ang), tag=None, layer=L_FLOOR,
                  comps=[collider((ramp_len, 0.2, 3.0)), walk()])]
    stair_wall_look = parts(box((1.5, 3.0, 0.12), (0, 1.5, 0), "#7b5e45"),
                            box((1.3, 0.5, 0.02), (0, 2.0, -0.07), "#f4ecd8"))
    stairs.append(obj("StairWall", pos=(15.75, 0, 15.0), layer=L_WALL, mesh=stair_wall_look,
                      comps=[collider((1.5, 3.0, 0.15), (0, 1.5, 0)), {"type": "NavWalkable", "area": "NotWalkable"}],
                      children=[label("Label", "Room Opened \n <size=0.1>5/<color=green>0</color>", (0, 2.0, -0.09),
                                      0.16, "#3b2a1a")]))

    # Upper floor at y = 4: corridor z 12..15 from x -10 to 29.5 and the landing at the top of the stairs.
    slab("UpperCorridorFloor", -10, 29.5, 12, 15, STOREY, "#c8b48e", None)
    slab("UpperLanding", 26.5, 29.5, 15, 18, STOREY, "#c8b48e", None)
    looks.append(box((39.5, 0.1, 3), (9.75, STOREY + 3.45, 13.5), "#f7f3ea"))
    wallx("UpperCorridorSouth", 10, 29.5, 12, STOREY, STOREY + 3.5)
    wallz("UpperCorridorEnd", 12, 18, 29.5, STOREY, STOREY + 3.5)
    wallz("UpperCorridorWest", 12, 15, -10, STOREY, STOREY + 3.5)
    wallx("StairwellRail", 16.5, 26.5, 15, STOREY, STOREY + 1.0, "#7b5e45")

    # Facade and roof (look only).
    looks.append(box((20.3, 0.3, 12.3), (0, 4.15, 6), "#9c8b77"))                  # lobby roof / terrace
    looks.append(box((40, 0.3, 22.5), (9.75, 7.75, 11.25), "#8d7b68"))             # roof
    looks.append(box((26.2, 7.6, 0.2), (3.0, 3.8, 22.1), "#e3cfae"))               # back facade
    looks.append(box((20.2, 3.6, 0.2), (0, STOREY + 1.8, 4.9), "#e3cfae"))         # upper south facade
    for i in range(4):
        looks.append(box((1.9, 1.2, 0.05), (-7.5 + 5 * i, STOREY + 1.9, 4.77), "#9fd3ee"))
        looks.append(box((2.4, 1.4, 0.05), (-7.5 + 5 * i, 1.8, -0.08), "#9fd3ee") if i in (0, 3) else
                     box((0.6, 4.0, 0.3), (-3.5 + 7 * (i - 1), 2.0, -0.1), "#cbb89a"))
    looks.append(box((4.4, 0.4, 1.6), (0, 3.4, -0.8), "#b5483a"))                   # canopy
    looks.append(box((3.6, 0.5, 0.1), (0, 3.9, -1.6), "#b5483a"))
    hotel_sign = label("HotelSign", "HOTEL", (0, 4.9, -0.2), 0.9, "#ffd23f")

    # Rooms: 0-4 on the ground floor, 5-9 above them, 10-13 above the lobby.
    rooms = []
    for i in range(5):
        rooms.append(room_instance(i, -7.5 + 5 * i, 15.0, +1, 0.0, 5.0))
    for k in range(5):
        rooms.append(room_instance(5 + k, -10 + 5.2 * k + 2.6, 15.0, +1, STOREY, 5.2))
    for k in range(4):
        rooms.append(room_instance(10 + k, -7.5 + 5 * k, 12.0, -1, STOREY, 5.0))

    lobby = lobby_objects()
    zones = [
        obj("Zone_Lobby", pos=(0, 1.5, 6), tag="salon", layer=L_ZONE, comps=[collider((19.8, 3, 11.8), trigger=True)]),
        obj("Zone_Corridor", pos=(4.5, 1.5, 13.5), tag="salon", layer=L_ZONE,
            comps=[collider((28.8, 3, 2.8), trigger=True)]),
        obj("Zone_UpperCorridor", pos=(9.75, STOREY + 1.5, 13.5), tag="salon", layer=L_ZONE,
            comps=[collider((39.3, 3, 2.8), trigger=True)]),
        obj("Zone_Inside", pos=(9.75, 4, 11), tag="otelIc", layer=L_ZONE, comps=[collider((39.5, 8, 22), trigger=True)]),
    ]
    people = [
        person_obj("Guest_Sofa_0", (-7.2, 0, 5.2), 90, 0),
        person_obj("Guest_Sofa_1", (-7.2, 0, 6.6), 90, 3),
        person_obj("Guest_Window", (6.5, 0, 1.6), 200, 5),
        person_obj("Guest_Corridor", (12.5, 0, 13.6), 270, 2),
    ]
    return obj("Hotel", children=[
        obj("Look", mesh=parts(looks)),
        obj("Floors", children=floors),
        obj("Structure", comps=[{"type": "NavWalkable", "area": "NotWalkable"}], children=solids),
        obj("Stairs", children=stairs),
        obj("Rooms", children=rooms),
        lobby,
        obj("Zones", children=zones),
        obj("People", children=people),
        hotel_sign,
        obj("Sun", rot=(50, 30, 0), comps=[{"type": "Light", "intensity": 0.75}]),
    ])


def lobby_objects():
    ch = []
    # Reception desk facing the entrance (guests come from -z).
    desk_look = parts(box((5.0, 1.05, 0.8), (0, 0.525, 0), "#7b4a2a"),
                      box((5.2, 0.06, 1.0), (0, 1.08, 0), "#d9c3a0"),
                      box((4.6, 0.5, 0.05), (0, 0.55, -0.42), "#a0643a"),
                      box((1.6, 0.18, 0.02), (0, 0.7, -0.45), "#f4e1b5"))
    pc_look = parts(box((0.55, 0.36, 0.04), (0, 0.3, 0), "#202428"), box((0.5, 0.31, 0.01), (0, 0.3, 0.025), "#3c8dd9"),
                    box((0.08, 0.12, 0.08), (0, 0.06, 0), "#444444"), box((0.45, 0.02, 0.16), (0, 0.01, -0.2), "#333333"))
    ch.append(obj("Desk", pos=(0, 0, 9.5), mesh=desk_look,
                  comps=[collider((5.0, 1.1, 0.8), (0, 0.55, 0)), {"type": "NavWalkable", "area": "NotWalkable"}],
                  children=[
                      obj("PC", pos=(1.4, 1.11, 0.1), rot=(0, 180, 0), tag="pc", layer=L_ACT, mesh=pc_look,
                          comps=[collider((0.6, 0.42, 0.3), (0, 0.21, -0.05))]),
                      obj("PCView", pos=(1.4, 1.6, 1.05), rot=(12, 180, 0)),
                      obj("Terminal", pos=(-0.6, 1.11, -0.2), mesh=parts(box((0.12, 0.04, 0.2), (0, 0.02, 0), "#222222"),
                                                                         box((0.1, 0.01, 0.06), (0, 0.045, 0.03), "#6fd36f"))),
                      label("Sign", "RECEPTION", (0, 0.7, -0.47), 0.18, "#4a2c14"),
                  ]))
    ch.append(obj("ResepsiyonistCalismaYeri_Look", pos=(0, 0, 10.6), mesh=cyl(0.3, 0.02, (0, 0.01, 0), "#a88b63")))
    ch.append(obj("Queue", children=[obj("Stop_%d" % i, pos=(0, 0, 8.3 - 1.3 * i), rot=(0, 0, 0)) for i in range(4)]))
    ch.append(obj("CleanerPost", pos=(-8.5, 0, 10.8), rot=(0, 90, 0)))
    # Order computer on a side table.
    ch.append(obj("OrderDesk", pos=(-8.8, 0, 10.0), mesh=parts(box((1.0, 0.8, 1.4), (0, 0.4, 0), "#5d4037"),
                                                               box((1.1, 0.05, 1.5), (0, 0.82, 0), "#8d6e63")),
                  comps=[collider((1.0, 0.85, 1.4), (0, 0.42, 0)), {"type": "NavWalkable", "area": "NotWalkable"}],
                  children=[
                      obj("OrderPC", pos=(0, 0.85, 0), rot=(0, 90, 0), tag="siparisPC", layer=L_ACT,
                          mesh=parts(box((0.5, 0.34, 0.04), (0, 0.3, 0), "#202428"),
                                     box((0.46, 0.29, 0.01), (0, 0.3, 0.025), "#f39c12"),
                                     box((0.08, 0.12, 0.08), (0, 0.06, 0), "#444444")),
                          comps=[collider((0.55, 0.42, 0.25), (0, 0.21, 0))]),
                      obj("OrderView", pos=(1.15, 1.6, 0), rot=(15, 270, 0)),
                      label("Sign", "ORDERS", (0, 1.45, 0), 0.16, "#f39c12", rot=(0, 270, 0)),  # read from the order view
                  ]))
    # The bar cabinet and its crates are hand-kept data of their own (scenes/game/bar.json).
    # Lobby furniture (look and obstacles).
    sofa = parts(box((0.9, 0.45, 2.2), (0, 0.22, 0), "#3d5a80"), box((0.25, 0.5, 2.2), (-0.35, 0.7, 0), "#3d5a80"),
                 box((0.9, 0.3, 0.2), (0, 0.55, -1.0), "#34495e"), box((0.9, 0.3, 0.2), (0, 0.55, 1.0), "#34495e"))
    ch.append(obj("Sofa", pos=(-8.9, 0, 5.9), mesh=sofa,
                  comps=[collider((0.9, 0.8, 2.2), (0, 0.4, 0)), {"type": "NavWalkable", "area": "NotWalkable"}]))
    plant_spots = ((-9.2, 0.8), (9.2, 0.8), (-3.2, 9.6), (3.2, 9.6))
    ch.append(obj("Plants", mesh=parts([[cyl(0.25, 0.45, (x, 0.22, z), "#8d6e63"), sphere(0.45, (x, 0.95, z), "#2e7d32", 8)]
                                        for x, z in plant_spots]),
                  children=[obj("Plant_%d" % i, pos=(x, 0, z), layer=L_WALL,
                                comps=[collider((0.9, 1.4, 0.9), (0, 0.7, 0))]) for i, (x, z) in enumerate(plant_spots)]))
    ch.append(obj("Rug", mesh=box((3.0, 0.02, 6.0), (0, 0.01, 5.0), "#8e2b2b")))
    ch.append(obj("EntranceDoors", children=[
        obj("Door_L", pos=(-2.0, 0, 0), tag="door", layer=L_ACT,
            mesh=box((1.96, 2.9, 0.06), (0.98, 1.45, 0), "#b3e5fc"), material={"color": "#ffffff", "transparent": False},
            comps=[collider((1.96, 2.9, 0.08), (0.98, 1.45, 0)), {"type": "NavWalkable", "area": "Ignore"}]),
        obj("Door_R", pos=(2.0, 0, 0), tag="door", layer=L_ACT,
            mesh=box((1.96, 2.9, 0.06), (-0.98, 1.45, 0), "#b3e5fc"),
            comps=[collider((1.96, 2.9, 0.08), (-0.98, 1.45, 0)), {"type": "NavWalkable", "area": "Ignore"}]),
    ]))
    return obj("Lobby", children=ch)


# ---------------------------------------------------------------------------------------------------
# Outside

# The leisure facilities: each a fenced plot whose gates open once it is bought, with its buy sign
# (name, price, BUY) and its locked sign beside the gates. Prices rise in the order the task list
# offers them (docs/economy.md); `yer` is the facility's GeriSayim.Yer.
FACILITIES = [
    # name, yer, price, title, position, size, floor colour, accent
    ("Pool", "pool", 450, "SWIMMING POOL", (38, 2), (12, 9), "#d8d2c4", "#1e88e5"),
    ("Arcade", "arcade", 700, "ARCADE", (38, 15), (10, 8), "#3a2f58", "#8e44ad"),
    ("Gym", "gym", 1000, "GYM", (38, 28), (10, 8), "#5f6a6f", "#e67e22"),
    ("Basketball", "basketball", 1400, "BASKETBALL COURT", (-28, 10), (14, 9), "#c0763a", "#d35400"),
    ("Volleyball", "volleyball", 2000, "VOLLEYBALL COURT", (-28, 26), (14, 8), "#e8d29a", "#f1c40f"),
]
GATE_W = 0.9  # each of the two gate leaves; the gap in the front fence is twice this
GATE_X = {"Volleyball": -3.5}  # off the middle where the net stands there


def ui_text(name, value, size, rect, color="#ffffff", align="MiddleCenter", **fields):
    t = {"type": "Text", "text": value, "fontSize": size, "bold": True, "color": color, "alignment": align,
         "horizontalOverflow": "Overflow"}
    t.update(fields)
    return {"name": name, "components": [rect, t]}


def coin_icon(name, size):
    """The HUD's coin: a gold disc, a lighter face and a "$"."""
    return {"name": name, "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (size, size)),
                                         ui_image("#f5b800", "circle", (96, 96)),
                                         {"type": "LayoutElement", "preferredWidth": size}],
            "children": [
                {"name": "Shine", "components": [ui_rect((0, 0), (1, 1), (0, 0), (-size * 0.18, -size * 0.18)),
                                                ui_image("#ffd54a", "circle", (96, 96))]},
                ui_text("Dollar", "$", size * 0.62, ui_rect(), "#8a5a00"),
            ]}


def facility_sign(name, title, accent, place, buy):
    """A signboard on two posts beside the gates, its face a world-space canvas of 420 x 300 units
    (2.1 m x 1.5 m) read from the approach. The buy sign shows the price (`buyFiyat_txt`) and the button
    (`BuyBTN`) a player taps; the locked sign a padlock and what unlocks it."""
    board = obj("Board", mesh=parts(box((0.1, 2.5, 0.1), (-0.95, 1.25, 0.05), "#4e4e4e"),
                                    box((0.1, 2.5, 0.1), (0.95, 1.25, 0.05), "#4e4e4e"),
                                    box((2.24, 1.64, 0.06), (0, 1.7, 0.02), "#2a2f36")),
                layer=L_WALL, comps=[collider((2.24, 2.5, 0.14), (0, 1.25, 0.04))])
    if buy:
        back, band = "#1b2430", accent
        body = [
            {"name": "Price", "components": [
                ui_rect((0.5, 0.5), (0.5, 0.5), (0, 8), (0, 80)),
                {"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": "MiddleCenter",
                 "childControlWidth": True, "childForceExpandWidth": False, "childForceExpandHeight": False},
                {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
             "children": [coin_icon("CoinIcon", 64),
                          ui_text("buyFiyat_txt", "0", 64, ui_rect((0.5, 0.5), (0.5, 0.5), (0, 0), (10, 80)),
                                  "#ffd54a")]},
            {"name": "BuyBTN", "components": [
                ui_rect((0.5, 0), (0.5, 0), (0, 56), (250, 84)),
                {"type": "Image", "color": "#ffffff", "sprite": {"color": "#2e9d4a", "size": [250, 84], "shape": "rounded"}},
                {"type": "Button", "onClick": [{"target": "Outside/Facilities/" + name, "method": "GeriSayim.BuyBTN"}]}],
             "children": [ui_text("Label", "BUY", 44, ui_rect(), "#f2fff2")]},
        ]
    else:
        back, band = "#262a30", "#59616b"
        body = [
            {"name": "Padlock", "components": [ui_rect((0.5, 0.5), (0.5, 0.5), (0, 2), (96, 96)),
                                               {"type": "Image", "color": "#ffd54a", "raycastTarget": False},
                                               {"type": "ShapeIcon", "shape": "lock", "size": 96}]},
            ui_text("Hint", "Complete your tasks to unlock", 25, ui_rect((0, 0), (1, 0), (0, 48), (-30, 50)),
                    "#d5dbe1"),
        ]
    face = {"name": "Face", "position": [0, 1.7, -0.02],
            "components": [{"type": "Canvas", "renderMode": "WorldSpace", "worldSize": [420, 300], "unitSize": 0.005}],
            "children": [
                {"name": "Back", "components": [ui_rect(), ui_image(back, "rounded", (420, 300))]},
                {"name": "Band", "components": [ui_rect((0, 1), (1, 1), (0, -8), (-16, 76), (0.5, 1)),
                                                ui_image(band, "rounded", (404, 76))]},
                ui_text("Title", title, 34, ui_rect((0, 1), (1, 1), (0, -8), (-30, 76), (0.5, 1))),
            ] + body}
    sx, sz, yaw = place
    return obj("BuySign" if buy else "LockedSign", pos=(sx, 0, sz), rot=(0, yaw, 0), active=not buy,
               children=[board, face])


def facility_decor(name, w, d):
    """What makes each plot what it is: (meshes, solid pieces (centre, size), people (position, yaw))."""
    hw, hd = w / 2, d / 2
    white = "#f5f5f5"
    if name == "Pool":
        looks = [box((8.6, 0.06, 5.6), (0, 0.05, 0.6), "#ffffff"),           # coping
                 box((8.0, 0.07, 5.0), (0, 0.06, 0.6), "#3fa9f5"),           # water
                 [box((8.0, 0.005, 0.06), (0, 0.1, -1.4 + 1.25 * i), "#1f6fb5") for i in range(1, 4)],  # lanes
                 [box((0.05, 0.9, 0.05), (3.6 + 0.45 * k, 0.45, -2.0), "#c0c0c0") for k in (0, 1)],      # ladder
                 [box((0.5, 0.04, 0.04), (3.82, 0.3 + 0.25 * k, -2.0), "#c0c0c0") for k in range(3)]]
        solids = [((0, 0.5, 0.6), (8.6, 1.0, 5.6))]
        for i, x in enumerate((-4.4, -1.8, 1.8, 4.4)):  # clear of the gate leaves as they swing in
            looks += [box((0.7, 0.25, 1.7), (x, 0.2, -3.35), white), box((0.7, 0.45, 0.1), (x, 0.45, -2.55), white,
                                                                         rot=(-25, 0, 0)),
                      box((0.6, 0.02, 1.5), (x, 0.34, -3.35), ["#e74c3c", "#f1c40f", "#2ecc71", "#9b59b6"][i])]
            solids.append(((x, 0.3, -3.3), (0.7, 0.6, 1.8)))
        for x in (-3.1, 3.1):
            looks += [cyl(0.04, 2.2, (x, 1.1, -3.4), "#eeeeee", 8), cyl(1.0, 0.12, (x, 2.2, -3.4), "#ff7043", 10)]
        people = [((-1.5, -0.9, 0.2), 20), ((1.8, -0.9, 1.6), 200), ((-3.1, 0.04, -2.6), 0)]
    elif name == "Arcade":
        looks = [box((w, 3.2, 0.15), (0, 1.6, hd - 0.1), "#231b38"),            # back wall
                 box((w - 0.6, 0.12, 0.05), (0, 2.8, hd - 0.19), "#ff4fd8"),     # neon strip
                 box((w, 0.15, 2.6), (0, 3.2, hd - 1.3), "#2c2340")]             # canopy
        solids = []
        colours = ["#e74c3c", "#3498db", "#f1c40f", "#9b59b6", "#1abc9c"]
        for i, c in enumerate(colours):
            x = -3.2 + 1.6 * i
            z = hd - 0.8
            looks += [box((0.8, 1.75, 0.7), (x, 0.88, z), "#1c1c24"), box((0.82, 1.2, 0.05), (x, 1.05, z - 0.36), c),
                      box((0.6, 0.45, 0.03), (x, 1.35, z - 0.39), "#8fe3ff"),     # screen
                      box((0.7, 0.08, 0.3), (x, 0.95, z - 0.5), "#111111"),       # control deck
                      cyl(0.03, 0.1, (x - 0.15, 1.03, z - 0.5), "#eeeeee", 6),
                      sphere(0.05, (x + 0.12, 1.01, z - 0.5), "#ff3333", 6),
                      box((0.8, 0.25, 0.7), (x, 1.88, z), c)]                    # marquee
            solids.append(((x, 0.9, z - 0.1), (0.8, 1.8, 0.9)))
        looks += [box((1.2, 0.8, 2.2), (-2.6, 0.4, -0.8), "#12355b"), box((1.1, 0.04, 2.1), (-2.6, 0.82, -0.8), "#e8f4ff"),
                  box((1.4, 0.85, 0.8), (2.5, 0.42, -0.9), "#b71c1c"), box((1.3, 0.05, 0.7), (2.5, 0.87, -0.9), "#eeeeee")]
        solids += [((-2.6, 0.42, -0.8), (1.2, 0.85, 2.2)), ((2.5, 0.45, -0.9), (1.4, 0.9, 0.8))]
        people = [((-1.6, 0.04, hd - 1.9), 0), ((1.6, 0.04, hd - 1.9), 0), ((-1.7, 0.04, -0.6), 90)]
    elif name == "Gym":
        looks = [box((w, 3.0, 0.12), (0, 1.5, hd - 0.08), "#cfd8dc"),
                 box((w - 1.0, 1.8, 0.03), (0, 1.4, hd - 0.16), "#b3e5fc")]      # mirror wall
        solids = []
        for i in range(3):                                                        # treadmills
            x = -3.6 + 1.5 * i
            looks += [box((0.8, 0.2, 1.8), (x, 0.1, 2.2), "#263238"), box((0.6, 0.02, 1.6), (x, 0.21, 2.2), "#111111"),
                      box((0.06, 1.2, 0.06), (x - 0.35, 0.7, 3.0), "#90a4ae"), box((0.06, 1.2, 0.06), (x + 0.35, 0.7, 3.0), "#90a4ae"),
                      box((0.76, 0.25, 0.2), (x, 1.3, 3.0), "#37474f")]
            solids.append(((x, 0.65, 2.3), (0.8, 1.3, 1.9)))
        looks += [box((0.4, 0.45, 1.4), (2.4, 0.23, 1.6), "#c62828"),             # bench press
                  box((0.06, 1.4, 0.06), (1.9, 0.7, 2.1), "#757575"), box((0.06, 1.4, 0.06), (2.9, 0.7, 2.1), "#757575"),
                  cyl(0.025, 1.8, (2.4, 1.2, 2.1), "#bdbdbd", 6, (0, 0, 90)),
                  cyl(0.22, 0.06, (1.6, 1.2, 2.1), "#212121", 10, (0, 0, 90)),
                  cyl(0.22, 0.06, (3.2, 1.2, 2.1), "#212121", 10, (0, 0, 90)),
                  box((2.0, 0.6, 0.5), (2.6, 0.3, -2.2), "#455a64")]              # dumbbell rack
        looks += [[cyl(0.1, 0.3, (1.85 + 0.37 * k, 0.72, -2.2), "#212121", 8, (0, 0, 90)) for k in range(5)]]
        solids += [((2.4, 0.7, 1.8), (1.6, 1.4, 1.6)), ((2.6, 0.45, -2.2), (2.0, 0.9, 0.5))]
        people = [((-3.6, 0.25, 2.0), 180), ((-0.6, 0.25, 2.0), 180), ((1.5, 0.04, -0.5), 130)]
    elif name == "Basketball":
        cw, cd = w - 1.6, d - 1.4                                                  # court inside the plot
        lines = [box((cw, 0.01, 0.08), (0, 0.045, s * cd / 2), white) for s in (-1, 1)]
        lines += [box((0.08, 0.01, cd), (s * cw / 2, 0.045, 0), white) for s in (-1, 1)]
        lines += [box((0.08, 0.01, cd), (0, 0.045, 0), white),
                  cyl(1.0, 0.01, (0, 0.044, 0), white, 20), cyl(0.92, 0.012, (0, 0.045, 0), "#c0763a", 20)]
        for s in (-1, 1):                                                          # keys
            lines += [box((2.2, 0.01, 0.08), (s * (cw / 2 - 1.1), 0.045, -1.0), white),
                      box((2.2, 0.01, 0.08), (s * (cw / 2 - 1.1), 0.045, 1.0), white),
                      box((0.08, 0.01, 2.0), (s * (cw / 2 - 2.2), 0.045, 0), white),
                      box((1.8, 0.012, 2.0), (s * (cw / 2 - 1.1), 0.043, 0), "#a85f2c")]
        hoops = []
        for s in (-1, 1):
            px = s * (hw - 0.4)
            hoops += [cyl(0.08, 3.2, (px, 1.6, 0), "#37474f", 8),
                      box((1.0, 0.08, 0.08), (px - s * 0.5, 3.05, 0), "#37474f"),
                      box((0.06, 1.05, 1.8), (px - s * 1.0, 3.2, 0), "#ffffff"),
                      box((0.07, 0.45, 0.6), (px - s * 1.0, 3.0, 0), "#e53935"),
                      cyl(0.24, 0.03, (px - s * 1.27, 2.85, 0), "#ff5722", 12),
                      cyl(0.2, 0.04, (px - s * 1.27, 2.85, 0), "#c0763a", 12),
                      cyl(0.18, 0.35, (px - s * 1.27, 2.66, 0), "#f5f5f5", 8)]
        looks = lines + hoops + [sphere(0.12, (1.5, 0.16, 0.8), "#e65100", 8)]
        solids = [((s * (hw - 0.4), 1.6, 0), (0.3, 3.2, 0.3)) for s in (-1, 1)]
        people = [((-3.0, 0.04, -1.5), 90), ((2.2, 0.04, 1.0), 250), ((-1.0, 0.04, 2.2), 120)]
    else:  # Volleyball
        cw, cd = w - 2.0, d - 1.6
        lines = [box((cw, 0.01, 0.08), (0, 0.045, s * cd / 2), white) for s in (-1, 1)]
        lines += [box((0.08, 0.01, cd), (s * cw / 2, 0.045, 0), white) for s in (-1, 1)]
        lines += [box((0.08, 0.01, cd), (s * 2.0, 0.045, 0), "#ffffff") for s in (-1, 1)]
        net = [cyl(0.06, 2.5, (0, 1.25, s * (cd / 2 + 0.4)), "#37474f", 8) for s in (-1, 1)]
        net += [box((0.03, 0.8, cd + 0.8), (0, 1.95, 0), "#263238"), box((0.05, 0.08, cd + 0.8), (0, 2.39, 0), white),
                [box((0.035, 0.78, 0.02), (0, 1.95, -cd / 2 + 0.25 * k), "#90a4ae") for k in range(int(cd / 0.25) + 1)]]
        looks = lines + net + [sphere(0.11, (-2.2, 0.15, 1.3), "#fdd835", 8)]
        solids = [((0, 1.25, s * (cd / 2 + 0.4)), (0.2, 2.5, 0.2)) for s in (-1, 1)]
        solids.append(((0, 1.95, 0), (0.1, 0.9, cd + 0.8)))
        people = [((-3.0, 0.04, -1.0), 90), ((-1.8, 0.04, 1.5), 90), ((2.5, 0.04, 0.0), 270)]
    return looks, solids, people


def facility(name, yer, price, title, pos, size, floor_color, accent):
    x, z = pos
    w, d = size
    hw, hd = w / 2, d / 2
    gx = GATE_X.get(name, 0.0)          # the gate's middle on the front fence
    gl, gr = gx - GATE_W, gx + GATE_W   # its two hinge posts

    # A railing (posts, a top and a middle rail), so the plot can be seen from outside.
    def railing(x0, z0, x1, z1):
        length = math.hypot(x1 - x0, z1 - z0)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        along_x = abs(x1 - x0) > abs(z1 - z0)
        size = lambda h, t: (length, h, t) if along_x else (t, h, length)
        pieces = [box(size(0.07, 0.07), (cx, y, cz), "#f2f2f2") for y in (1.05, 0.55)]
        n = max(1, int(round(length / 1.5)))
        for k in range(n + 1):
            f = k / n
            pieces.append(box((0.07, 1.1, 0.07), (x0 + (x1 - x0) * f, 0.55, z0 + (z1 - z0) * f), "#d9d9d9"))
        return pieces
    fence = railing(-hw, -hd, gl, -hd) + railing(gr, -hd, hw, -hd) + railing(-hw, hd, hw, hd)
    fence += railing(-hw, -hd, -hw, hd) + railing(hw, -hd, hw, hd)
    fence += [box((0.14, 1.4, 0.14), (px, 0.7, -hd), "#bdbdbd") for px in (gl, gr)]
    walls = [solid("Fence_F0", ((-hw + gl) / 2, 0.6, -hd), (gl + hw, 1.2, 0.12)),
             solid("Fence_F1", ((gr + hw) / 2, 0.6, -hd), (hw - gr, 1.2, 0.12)),
             solid("Fence_B", (0, 0.6, hd), (w, 1.2, 0.12))]
    walls += [solid("Fence_S%d" % i, (s * hw, 0.6, 0), (0.12, 1.2, d)) for i, s in enumerate((-1, 1))]
    looks, solids, spots = facility_decor(name, w, d)
    walls += [solid("Solid_%d" % i, c, sz) for i, (c, sz) in enumerate(solids)]
    look = parts([box((w, 0.04, d), (0, 0.02, 0), floor_color)] + fence + looks)
    # Hinged at the fence posts, the leaves swing inwards when bought.
    gate = lambda n, sx: obj(n, pos=(gx + sx * GATE_W, 0, -hd),
                             mesh=parts(box((GATE_W, 1.2, 0.06), (-sx * GATE_W / 2, 0.6, 0), "#c0392b"),
                                        box((GATE_W - 0.2, 0.08, 0.08), (-sx * GATE_W / 2, 0.9, 0), "#e74c3c")),
                             comps=[collider((GATE_W, 1.2, 0.08), (-sx * GATE_W / 2, 0.6, 0))])
    people = [person_obj("Person_%d" % i, p, yaw, i + 1 + len(name)) for i, (p, yaw) in enumerate(spots)]
    root = "Outside/Facilities/" + name
    geri_sayim = {"type": "GeriSayim", "yer": yer, "fiyat": price, "BuyInfo": root + "/BuySign",
                  "KilitInfo": root + "/LockedSign", "buyFiyat_txt": root + "/BuySign/Face/Price/buyFiyat_txt",
                  "allKapi": [root + "/Doors/Door_L", root + "/Doors/Door_R"],
                  "allKapiAci": [[0, -100, 0], [0, 100, 0]]}
    # The signs stand beside the gate on the side the player comes from (the hotel), turned towards it.
    toward = -1 if x > 0 else 1
    sign = ((gl if toward < 0 else gr) + toward * 1.6, -hd - 0.9, 22 * -toward)
    return obj(name, pos=(x, 0, z), comps=[geri_sayim], children=[
        obj("Look", mesh=look),
        obj("Solids", children=walls),
        obj("Doors", children=[gate("Door_L", -1), gate("Door_R", 1)]),
        facility_sign(name, title, accent, sign, True),
        facility_sign(name, title, accent, sign, False),
        obj("People", children=people),
    ])


def outside():
    looks = [
        box((100, 0.1, 80), (5, -0.06, 5), "#7cb35b"),
        box((100, 0.02, 6), (5, 0.01, -9), "#555b61"),           # taxi road
        box((6, 0.02, 30), (-20, 0.015, -20), "#555b61"),         # truck road
        box((24, 0.03, 3), (0, 0.015, -4.5), "#c9c1b2"),          # pavement
        box((4, 0.03, 4), (0, 0.015, -1.5), "#c9c1b2"),
    ]
    for i in range(10):
        looks.append(box((3, 0.025, 0.2), (-40 + 10 * i, 0.03, -9), "#f5f5f5"))
    for tx, tz in ((-14, 4), (-16, 18), (24, -3), (26, 30), (-8, 32), (14, 30)):
        looks.append(cyl(0.18, 2.0, (tx, 1.0, tz), "#6d4c41", 8))
        looks.append(sphere(1.3, (tx, 2.8, tz), "#2f7d32", 8))
    ground = obj("Ground", pos=(5, -0.1, 5), layer=0, comps=[collider((100, 0.2, 80)), walk()])

    taxi = obj("Taxi", children=[
        obj("Spawn", pos=(-38, 0, -9.5), rot=(0, 90, 0)),
        obj("DropOff", pos=(0, 0, -9.5), rot=(0, 90, 0)),
        obj("GuestSpawn", pos=(1.2, 0, -6.3), rot=(0, 0, 0)),
        obj("Path", children=[obj("P%d" % i, pos=p) for i, p in enumerate(
            [(-38, 0, -9.5), (-20, 0, -9.5), (-4, 0, -9.5), (0, 0, -9.5)])]),
        obj("LeavePath", children=[obj("P%d" % i, pos=p) for i, p in enumerate(
            [(0, 0, -9.5), (20, 0, -9.5), (45, 0, -9.5)])]),
    ])
    delivery = obj("Delivery", children=[
        obj("Path", children=[obj("P%d" % i, pos=p) for i, p in enumerate(
            [(-20, 0, -34), (-20, 0, -16), (-17, 0, -11.5), (-13, 0, -11.5)])]),
        obj("TruckStop", pos=(-13, 0, -11.5), rot=(0, 90, 0)),
        obj("BarPlace", pos=(-13, 3.6, -11.5)),
        obj("BoxSpots", children=[obj("BoxSpot_%d" % i, pos=(-11 + 1.0 * i, 0, -7.2), tag="kutu") for i in range(3)]),
    ])
    zone = obj("Zone_Outside", pos=(5, 2, -17), tag="otelDis", layer=L_ZONE, comps=[collider((100, 4, 34), trigger=True)])
    bin_ = obj("OutdoorBin", pos=(4.5, 0, -3.2), tag="copKovasiDisari", layer=L_ACT,
               mesh=parts(cyl(0.45, 1.0, (0, 0.5, 0), "#2e7d32"), cyl(0.5, 0.08, (0, 1.02, 0), "#1b5e20")),
               comps=[collider((0.9, 1.05, 0.9), (0, 0.52, 0)), {"type": "NavWalkable", "area": "NotWalkable"}])
    return obj("Outside", children=[
        obj("Look", mesh=parts(looks)), ground, taxi, delivery, bin_,
        obj("SafePlace", pos=(7.5, 0, -3.0), rot=(0, 200, 0)),
        obj("Facilities", children=[facility(*f) for f in FACILITIES]), zone,
    ])


# ---------------------------------------------------------------------------------------------------
# Player, camera points

def player():
    return obj("Player", pos=(-3.5, 0.05, 4.0), rot=(0, 20, 0), tag="Player", layer=L_PLAYER,
               comps=[{"type": "CharacterMover", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                      {"type": "Move", "speed": 6.0, "kameraKontrol": "Player/Camera", "joy": "JoystickCanvas/Joystick",
                       "allJoyImage": ["JoystickCanvas/Joystick"]},
                      {"type": "player"}],
               children=[
                   obj("Camera", pos=(0, 1.6, 0), tag="MainCamera",
                       comps=[{"type": "Camera", "fieldOfView": 60, "nearClip": 0.05, "farClip": 300},
                              {"type": "KameraKontrol", "playerPos": "ReceptionViewPoint",
                               "dolabaBakmaYeri": "BarCabinetViewPoint",
                               "ayarlarLookSlider": "HUD/AyarlarPNL/Window/LookRow/ayarlarLookSlider"}],
                       children=[obj("tavanEsyaPoint", pos=(0, 0.2, 2.0))]),
                   obj("CarryPoint", pos=(0.3, 1.05, 0.7)),
               ])


def camera_points():
    return [
        obj("cam_lobby", pos=(-6.5, 2.3, 1.2), rot=(12, 38, 0)),
        obj("cam_corridor", pos=(-9.2, 1.7, 13.6), rot=(6, 90, 0)),
        obj("cam_room", pos=(-9.4, 1.7, 15.6), rot=(16, 25, 0)),
        obj("cam_outside", pos=(4, 16, -38), rot=(22, 0, 0)),
        obj("ResepsiyonistCalismaYeri", pos=(0, 0, 10.6), rot=(0, 180, 0)),
        # Where the player's view goes at the reception computer and at the bar cabinet.
        obj("ReceptionViewPoint", pos=(1.4, 0.05, 8.7)),
        obj("BarCabinetViewPoint", pos=(7.25, 0.05, 7.0), rot=(0, 90, 0)),
        obj("kamyonetSpawnPoint", pos=(-20, 0, -36), rot=(0, 0, 0)),
        obj("KamyonSpawnPoint", pos=(-26, 0, -12), rot=(0, 90, 0)),
    ]


# ---------------------------------------------------------------------------------------------------
# Templates

def guest_prefab():
    men = [obj("Man_%d" % i, layer=L_PEOPLE, mesh=person(c, p, SKIN[i], HAIR[i]), active=(i == 0))
           for i, (c, p) in enumerate([("#2e86c1", "#2c3e50"), ("#c0392b", "#555555"), ("#27ae60", "#5d4037")])]
    women = [obj("Woman_%d" % i, layer=L_PEOPLE, mesh=person(c, p, SKIN[(i + 1) % 4], HAIR[(i + 2) % 5], True),
                 active=(i == 0))
             for i, (c, p) in enumerate([("#8e44ad", "#2c3e50"), ("#f39c12", "#1f3a60"), ("#e84393", "#555555")])]
    card = obj("Card", pos=(0.3, 0.95, 0.15), active=False, mesh=box((0.09, 0.01, 0.055), (0, 0, 0), "#f1c40f"))
    money = obj("Money", pos=(0.3, 0.95, 0.15), active=False, mesh=box((0.15, 0.02, 0.07), (0, 0, 0), "#27ae60"))
    return {"prefab": obj("Guest", layer=L_PEOPLE, comps=[
        {"type": "NavAgent", "speed": 3.0, "stoppingDistance": 0.5, "radius": 0.3, "height": 1.8},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "Rigidbody", "isKinematic": True}],
        children=[obj("Body", children=[obj("Man", children=men), obj("Woman", children=women, active=False)]),
                  label("NameLabel", "Guest", (0, 2.05, 0), 0.16, billboard=True, hide_nearer=3.5),
                  card, money])}


def staff_prefab():
    kinds = [("Cleaner", "#4fc3f7", "#eceff1", None), ("Receptionist", "#263238", "#263238", None),
             ("Bellboy", "#b71c1c", "#212121", "#b71c1c")]
    bodies = [obj(n, layer=L_PEOPLE, mesh=person(c, p, SKIN[i], HAIR[i], i == 1, hat), active=(i == 0))
              for i, (n, c, p, hat) in enumerate(kinds)]
    return {"prefab": obj("Staff", layer=L_PEOPLE, comps=[
        {"type": "NavAgent", "speed": 3.5, "stoppingDistance": 0.3},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
        {"type": "Rigidbody", "isKinematic": True}], children=[obj("Bodies", children=bodies)])}


def car(body, roof, length=4.2, height=1.5):
    wheels = [cyl(0.33, 0.25, (sx * 0.85, 0.33, sz * (length / 2 - 0.8)), "#212121", 10, (0, 0, 90))
              for sx in (-1, 1) for sz in (-1, 1)]
    return parts([box((1.8, 0.7, length), (0, 0.65, 0), body), box((1.6, 0.55, length * 0.5), (0, 1.27, -0.1), roof),
                  box((1.62, 0.4, length * 0.46), (0, 1.25, -0.1), "#9fd3ee")] + wheels)


TRUCK_WHEELS = [(sx * 1.0, 0.42, z) for sx in (-1, 1) for z in (-1.8, 1.9)]
# The drive-in road, world space: from the spawn point down the truck road to the stop by the lobby.
TRUCK_ROAD = [(-20, 0, -34), (-20, 0, -16), (-17, 0, -11.5), (-13, 0, -11.5)]
# The way off again, from the stop: back onto the road and away past the spawn point.
TRUCK_AWAY = [(-4, 0, 0), (-7, 0, -4.5), (-7, 0, -30)]


def truck(with_wheels=True):
    wheels = [cyl(0.42, 0.3, p, "#212121", 10, (0, 0, 90)) for p in TRUCK_WHEELS] if with_wheels else []
    return parts([box((2.2, 2.4, 4.2), (0, 1.7, -0.8), "#eceff1"), box((2.2, 1.6, 1.6), (0, 1.3, 2.2), "#1565c0"),
                  box((2.0, 0.7, 0.05), (0, 1.7, 3.0), "#9fd3ee"), box((2.24, 0.5, 3.0), (0, 2.2, -0.8), "#1565c0")] + wheels)


def truck_wheels(auto_play):
    # Each wheel turns about its own axle (the local x axis).
    spin = {"type": "TweenAnimation", "animationType": "LocalRotate", "to": [360, 0, 0], "relative": True,
            "duration": 0.5, "ease": "Linear", "loops": -1, "autoPlay": auto_play}
    hub = box((0.32, 0.18, 0.18), (0, 0, 0), "#9e9e9e")
    return [obj("Wheel_%d" % i, pos=p, mesh=parts(cyl(0.42, 0.3, (0, 0, 0), "#212121", 10, (0, 0, 90)), hub),
                comps=[dict(spin)]) for i, p in enumerate(TRUCK_WHEELS)]


def vehicles_prefabs():
    taxi = car("#f7c600", "#f7c600")
    taxi_sign = box((0.6, 0.2, 0.25), (0, 1.65, -0.1), "#222222")
    taxi_mesh = parts(taxi["parts"] + [taxi_sign])
    return {"prefabs": {
        "TaxiArriving": obj("TaxiArriving", mesh=taxi_mesh, layer=0),
        "TaxiLeaving": obj("TaxiLeaving", mesh=taxi_mesh, layer=0),
        # Hidden, and untagged by its Kamyonet until its order is ready; then it drives in along the road.
        "TruckArriving": obj("TruckArriving", tag="Kamyon", layer=L_ACT, mesh=truck(False),
                             comps=[collider((2.3, 2.9, 6.0), (0, 1.45, 0)),
                                    {"type": "Kamyonet", "ikinciKamyonPrefab": "prefabs/vehicles.json#TruckLeaving"},
                                    {"type": "PathMover", "points": [list(map(float, p)) for p in TRUCK_ROAD],
                                     "speed": 7.0, "orientToPath": True, "autoPlay": False}],
                             children=[label("Sign", "DELIVERY", (0, 2.2, -3.0), 0.35, "#1565c0", rot=(0, 180, 0))]
                             + truck_wheels(False)),
        "TruckLeaving": obj("TruckLeaving", mesh=truck(False), layer=0,
                            comps=[{"type": "PathMover", "points": [list(map(float, p)) for p in TRUCK_AWAY],
                                    "relative": True, "speed": 7.0, "orientToPath": True}],
                            children=truck_wheels(True)),
    }}


def rewards_prefabs():
    money_truck = parts(car("#2e7d32", "#1b5e20", 4.8, 1.8)["parts"] +
                        [box((1.2, 0.5, 0.05), (0, 1.0, -2.43), "#ffd23f")])
    safe = parts(box((0.9, 1.1, 0.8), (0, 0.55, 0), "#455a64"), box((0.7, 0.85, 0.02), (0, 0.58, 0.41), "#546e7a"),
                 cyl(0.12, 0.05, (0.1, 0.6, 0.43), "#ffd23f", 12, (90, 0, 0)))
    return {"prefabs": {
        "MoneyTruck": obj("MoneyTruck", tag="odul", layer=L_ACT, mesh=money_truck,
                          comps=[collider((1.9, 1.9, 4.8), (0, 0.95, 0)), {"type": "odul", "odulTuru": "car"}],
                          children=[label("Text", "<color=yellow>$</color>", (0, 2.3, 0), 0.6, billboard=True)]),
        "MoneySafe": obj("MoneySafe", tag="odul", layer=L_ACT, mesh=safe,
                         comps=[collider((0.9, 1.1, 0.8), (0, 0.55, 0)), {"type": "odul", "odulTuru": "safe"},
                                {"type": "Kasami"}],
                         children=[label("Text", "<color=yellow>$</color>", (0, 1.5, 0), 0.4, billboard=True)]),
    }}


def rubbish_prefab():
    bag = parts(sphere(0.22, (0, 0.2, 0), "#37474f", 8), box((0.08, 0.12, 0.08), (0, 0.44, 0), "#263238"),
                box((0.18, 0.04, 0.12), (0.3, 0.02, 0.1), "#8d6e63", (0, 30, 0)))
    smoke = obj("GreenSmoke", pos=(0, 0.55, 0),
                mesh=parts(sphere(0.16, (0, 0, 0), "#66ff66", 8), sphere(0.12, (0.12, 0.15, 0.05), "#66ff66", 8),
                           sphere(0.1, (-0.1, 0.28, -0.04), "#66ff66", 8)),
                material={"color": [1, 1, 1, 0.45], "transparent": True, "unlit": True})
    return {"prefab": obj("Rubbish", tag="cop", layer=L_ACT, mesh=bag, comps=[collider((0.5, 0.5, 0.5), (0, 0.25, 0)),
                                                                             {"type": "cop", "yesilDumanEfekti": "GreenSmoke"}],
                          children=[smoke])}


def box_prefab():
    mesh = parts(box((0.7, 0.5, 0.6), (0, 0.25, 0), "#c8a165"), box((0.72, 0.06, 0.1), (0, 0.5, 0), "#8d6e63"))
    return {"prefab": obj("Box", tag="kutu", layer=L_ACT, mesh=mesh, comps=[collider((0.7, 0.55, 0.6), (0, 0.27, 0))])}


# ---------------------------------------------------------------------------------------------------
# Furniture catalog

def bed_prefab(name, width, frame, blanket, pillow):
    """Beds: the blanket and pillow mesh has blend shape 0 (100 = unmade, 0 = made)."""
    L = 2.1
    frame_mesh = parts(box((width, 0.3, L), (0, 0.2, 0), frame), box((width, 1.0, 0.08), (0, 0.5, -L / 2 + 0.04), frame),
                       box((width - 0.1, 0.2, L - 0.15), (0, 0.45, 0.04), "#fafafa"))
    pil_w = min(0.6, width / 2 - 0.05)
    pillows = [box((pil_w, 0.12, 0.35), (sx * (width / 4) if width > 1.2 else 0, 0.62, -L / 2 + 0.35), pillow)
               for sx in ((-1, 1) if width > 1.2 else (0,))]
    made = [box((width - 0.06, 0.08, L * 0.65), (0, 0.6, L * 0.15), blanket)] + pillows
    unmade = [box((width * 0.8, 0.18, L * 0.45), (width * 0.08, 0.66, L * 0.22), blanket, (6, 18, 4))] + \
             [dict(p, position=[p["position"][0] + 0.08, 0.66, p["position"][2] + 0.15], rotation=[10, 25, 8])
              for p in pillows]
    blend = {"shape": "blend", "base": parts(made), "shapes": [{"name": "unmade", "target": parts(unmade)}]}
    return obj(name, tag="esya", layer=L_FURN, comps=[collider((width, 1.0, L), (0, 0.5, 0))], children=[
        obj("Frame", mesh=frame_mesh),
        obj("Bedding", comps=[{"type": "MeshRenderer", "mesh": blend}]),
        arrow("Arrow", (0, 1.5, 0), active=False),
        arrow("CanvasOk", (0, 1.9, 0), active=False, color="#5dd35d"),
    ])


def furniture_prefab(name, mesh, size, center, top=None):
    ch = [arrow("CanvasOk", (0, center[1] + size[1] / 2 + 0.5, 0), active=False, color="#5dd35d")]
    if top is not None:
        ch.append(obj("Top", pos=(0, top[1], 0), tag="ustesyazemin", layer=L_FLOOR,
                      comps=[collider((top[0], 0.04, top[2]))]))
    return obj(name, tag="esya", layer=L_FURN, mesh=mesh, comps=[collider(size, center)], children=ch)


# Shapes by kind: (mesh, collider size, collider centre, top surface (w, y, d) or None)
def kind_shape(kind, c1, c2):
    if kind == "wardrobe":
        return (parts(box((1.2, 2.0, 0.6), (0, 1.0, 0), c1), box((0.02, 1.8, 0.01), (0, 1.0, 0.305), c2),
                      box((0.05, 0.2, 0.03), (-0.08, 1.1, 0.32), "#d4af37"), box((0.05, 0.2, 0.03), (0.08, 1.1, 0.32), "#d4af37")),
                (1.2, 2.0, 0.6), (0, 1.0, 0), None)
    if kind == "chair":
        legs = [box((0.05, 0.45, 0.05), (sx * 0.2, 0.225, sz * 0.2), c1) for sx in (-1, 1) for sz in (-1, 1)]
        return (parts(legs + [box((0.5, 0.06, 0.5), (0, 0.47, 0), c2), box((0.5, 0.5, 0.06), (0, 0.75, -0.22), c1)]),
                (0.5, 1.0, 0.5), (0, 0.5, 0), None)
    if kind == "armchair":
        return (parts(box((0.9, 0.45, 0.85), (0, 0.225, 0), c1), box((0.9, 0.5, 0.2), (0, 0.7, -0.33), c1),
                      box((0.15, 0.25, 0.85), (-0.38, 0.55, 0), c2), box((0.15, 0.25, 0.85), (0.38, 0.55, 0), c2)),
                (0.9, 0.95, 0.85), (0, 0.47, 0), None)
    if kind == "sofa":
        return (parts(box((2.0, 0.45, 0.9), (0, 0.225, 0), c1), box((2.0, 0.5, 0.2), (0, 0.7, -0.35), c1),
                      box((0.2, 0.3, 0.9), (-0.9, 0.55, 0), c2), box((0.2, 0.3, 0.9), (0.9, 0.55, 0), c2)),
                (2.0, 0.95, 0.9), (0, 0.47, 0), None)
    if kind in ("desk", "table", "coffee table", "nightstand", "dresser", "tv stand"):
        dims = {"desk": (1.3, 0.75, 0.65), "table": (1.2, 0.75, 0.8), "coffee table": (1.0, 0.42, 0.6),
                "nightstand": (0.5, 0.55, 0.45), "dresser": (1.2, 0.85, 0.5), "tv stand": (1.5, 0.5, 0.45)}[kind]
        w, h, d = dims
        solid_body = kind in ("nightstand", "dresser", "tv stand")
        if solid_body:
            p = [box((w, h, d), (0, h / 2, 0), c1), box((w - 0.08, 0.02, 0.01), (0, h * 0.6, d / 2 + 0.005), c2),
                 box((w - 0.08, 0.02, 0.01), (0, h * 0.3, d / 2 + 0.005), c2)]
        else:
            p = [box((w, 0.05, d), (0, h - 0.025, 0), c1)] + \
                [box((0.06, h - 0.05, 0.06), (sx * (w / 2 - 0.05), (h - 0.05) / 2, sz * (d / 2 - 0.05)), c2)
                 for sx in (-1, 1) for sz in (-1, 1)]
        return (parts(p), (w, h, d), (0, h / 2, 0), (w - 0.05, h + 0.02, d - 0.05))
    if kind == "bookshelf":
        return (parts([box((1.0, 1.9, 0.35), (0, 0.95, 0), c1)] +
                      [box((0.9, 0.25, 0.3), (0, 0.3 + 0.45 * i, 0.03), c2) for i in range(4)]),
                (1.0, 1.9, 0.35), (0, 0.95, 0), None)
    if kind == "floor lamp":
        return (parts(cyl(0.18, 0.04, (0, 0.02, 0), "#333333"), cyl(0.025, 1.5, (0, 0.77, 0), "#333333"),
                      cyl(0.22, 0.3, (0, 1.6, 0), c1, 10)), (0.45, 1.75, 0.45), (0, 0.87, 0), None)
    if kind == "desk lamp":
        return (parts(cyl(0.09, 0.03, (0, 0.015, 0), c2), cyl(0.015, 0.3, (0, 0.18, 0), c2),
                      cyl(0.11, 0.14, (0, 0.36, 0), c1, 10)), (0.22, 0.43, 0.22), (0, 0.215, 0), None)
    if kind in ("ceiling lamp", "chandelier", "pendant", "ceiling fan"):
        if kind == "chandelier":
            p = [cyl(0.02, 0.5, (0, -0.25, 0), "#d4af37")] + \
                [sphere(0.08, (math.cos(a) * 0.35, -0.55, math.sin(a) * 0.35), c1, 6) for a in
                 [i * math.pi / 3 for i in range(6)]] + [cyl(0.38, 0.05, (0, -0.6, 0), "#d4af37", 12)]
            return (parts(p), (0.85, 0.7, 0.85), (0, -0.35, 0), None)
        if kind == "ceiling fan":
            p = [cyl(0.03, 0.3, (0, -0.15, 0), c2), cyl(0.12, 0.12, (0, -0.33, 0), c2)] + \
                [box((0.7, 0.02, 0.14), (math.cos(a) * 0.4, -0.36, math.sin(a) * 0.4), c1, (0, -math.degrees(a), 0))
                 for a in [i * math.pi / 2 for i in range(4)]]
            return (parts(p), (1.4, 0.4, 1.4), (0, -0.2, 0), None)
        drop = 0.6 if kind == "pendant" else 0.15
        return (parts(cyl(0.015, drop, (0, -drop / 2, 0), "#333333"), cyl(0.25, 0.18, (0, -drop - 0.09, 0), c1, 12)),
                (0.5, drop + 0.2, 0.5), (0, -(drop + 0.2) / 2, 0), None)
    if kind in ("painting", "mirror", "poster", "clock", "wall shelf", "tv", "wall sconce", "towel rail",
                "bathroom cabinet", "wall plant"):
        if kind == "clock":
            return (parts(cyl(0.22, 0.05, (0, 0, 0.025), c1, 16, (90, 0, 0)),
                          cyl(0.19, 0.01, (0, 0, 0.055), "#fafafa", 16, (90, 0, 0)),
                          box((0.02, 0.15, 0.01), (0, 0.06, 0.065), "#222222")), (0.45, 0.45, 0.08), (0, 0, 0.04), None)
        if kind == "wall shelf":
            return (parts(box((0.9, 0.04, 0.25), (0, 0, 0.125), c1), box((0.2, 0.22, 0.12), (-0.25, 0.13, 0.1), c2),
                          box((0.12, 0.3, 0.12), (0.25, 0.17, 0.1), "#2e7d32")), (0.9, 0.35, 0.25), (0, 0.15, 0.125), None)
        if kind == "wall sconce":
            return (parts(box((0.12, 0.2, 0.04), (0, 0, 0.02), "#333333"), cyl(0.1, 0.18, (0, 0.05, 0.14), c1, 10)),
                        (0.22, 0.3, 0.25), (0, 0.03, 0.12), None)
        if kind == "towel rail":
            return (parts(cyl(0.02, 0.7, (0, 0, 0.08), "#b0bec5", 8, (0, 0, 90)),
                          box((0.5, 0.45, 0.04), (0, -0.2, 0.1), c1)), (0.72, 0.5, 0.14), (0, -0.15, 0.07), None)
        if kind == "bathroom cabinet":
            return (parts(box((0.6, 0.7, 0.2), (0, 0, 0.1), c1), box((0.5, 0.6, 0.01), (0, 0, 0.205), "#b3e5fc")),
                    (0.6, 0.7, 0.22), (0, 0, 0.11), None)
        if kind == "wall plant":
            return (parts(box((0.35, 0.25, 0.2), (0, 0, 0.1), c2), sphere(0.25, (0, 0.2, 0.15), "#2e7d32", 8)),
                    (0.5, 0.6, 0.35), (0, 0.1, 0.17), None)
        w, h = {"painting": (1.0, 0.7), "mirror": (0.6, 0.9), "poster": (0.6, 0.85), "tv": (1.2, 0.7)}[kind]
        inner = {"painting": c2, "mirror": "#cfe8f5", "poster": c2, "tv": "#1c1c1c"}[kind]
        return (parts(box((w, h, 0.04), (0, 0, 0.02), c1), box((w - 0.1, h - 0.1, 0.01), (0, 0, 0.045), inner)),
                (w, h, 0.06), (0, 0, 0.03), None)
    if kind in ("toilet", "luxury toilet"):
        return (parts(box((0.4, 0.4, 0.5), (0, 0.2, 0.05), c1), cyl(0.21, 0.06, (0, 0.42, 0.1), c2, 12),
                      box((0.42, 0.45, 0.18), (0, 0.62, -0.22), c1)), (0.45, 0.85, 0.7), (0, 0.42, 0), None)
    if kind == "sink":
        return (parts(cyl(0.09, 0.8, (0, 0.4, 0), c1, 10), box((0.6, 0.15, 0.45), (0, 0.85, 0), c1),
                      box((0.45, 0.05, 0.3), (0, 0.91, 0.02), "#b3e5fc"), cyl(0.02, 0.2, (0, 1.0, -0.15), "#b0bec5", 8)),
                (0.6, 1.05, 0.45), (0, 0.52, 0), None)
    if kind == "shower":
        return (parts(box((0.9, 0.06, 0.9), (0, 0.03, 0), c1), box((0.9, 2.0, 0.03), (0, 1.0, -0.44), "#b3e5fc"),
                      box((0.03, 2.0, 0.9), (-0.44, 1.0, 0), "#b3e5fc"), cyl(0.1, 0.03, (0, 1.95, -0.25), c2, 10)),
                (0.9, 2.0, 0.9), (0, 1.0, 0), None)
    if kind == "bathtub":
        return (parts(box((1.6, 0.55, 0.75), (0, 0.275, 0), c1), box((1.45, 0.05, 0.6), (0, 0.54, 0), "#b3e5fc")),
                (1.6, 0.55, 0.75), (0, 0.275, 0), None)
    if kind == "bath mat":
        return (box((0.8, 0.02, 0.5), (0, 0.01, 0), c1), (0.8, 0.04, 0.5), (0, 0.02, 0), None)
    if kind in ("rug",):
        return (parts(box((2.0, 0.02, 1.4), (0, 0.01, 0), c1), box((1.6, 0.022, 1.0), (0, 0.012, 0), c2)),
                (2.0, 0.04, 1.4), (0, 0.02, 0), None)
    if kind in ("plant", "big plant"):
        s = 1.0 if kind == "plant" else 1.6
        return (parts(cyl(0.2 * s, 0.4 * s, (0, 0.2 * s, 0), c2, 10), sphere(0.35 * s, (0, 0.7 * s, 0), c1, 8)),
                (0.6 * s, 1.05 * s, 0.6 * s), (0, 0.52 * s, 0), None)
    # small items that stand on furniture
    if kind == "vase":
        return (parts(cyl(0.08, 0.25, (0, 0.125, 0), c1, 10), sphere(0.1, (0, 0.3, 0), c2, 6)), (0.2, 0.4, 0.2),
                (0, 0.2, 0), None)
    if kind == "books":
        return (parts([box((0.05, 0.24, 0.17), (-0.08 + 0.055 * i, 0.12, 0), c) for i, c in
                       enumerate([c1, c2, "#1565c0", c1])]), (0.25, 0.25, 0.18), (0, 0.125, 0), None)
    if kind == "candle":
        return (parts(cyl(0.05, 0.2, (0, 0.1, 0), c1, 8), sphere(0.025, (0, 0.23, 0), "#ffb300", 6)),
                (0.12, 0.26, 0.12), (0, 0.13, 0), None)
    if kind == "radio":
        return (parts(box((0.3, 0.18, 0.12), (0, 0.09, 0), c1), cyl(0.05, 0.01, (-0.07, 0.09, 0.06), c2, 10, (90, 0, 0))),
                (0.3, 0.18, 0.13), (0, 0.09, 0), None)
    if kind == "fruit bowl":
        return (parts(cyl(0.15, 0.06, (0, 0.03, 0), c1, 12), sphere(0.05, (-0.05, 0.09, 0), "#e53935", 6),
                      sphere(0.05, (0.05, 0.09, 0.02), "#fdd835", 6)), (0.3, 0.15, 0.3), (0, 0.07, 0), None)
    if kind == "alarm clock":
        return (parts(box((0.14, 0.1, 0.06), (0, 0.05, 0), c1), box((0.1, 0.06, 0.01), (0, 0.05, 0.031), "#222222")),
                (0.14, 0.1, 0.07), (0, 0.05, 0), None)
    raise ValueError(kind)


# (kind, category, surface, on top, base name)
# Order-screen category of each kind of furniture (kinds are the `kind` column of data/catalog.csv).
KINDS = {
    "single bed": "beds", "double bed": "beds",
    "wardrobe": "furniture", "chair": "furniture", "armchair": "furniture", "sofa": "furniture",
    "desk": "furniture", "table": "furniture", "coffee table": "furniture", "nightstand": "furniture",
    "dresser": "furniture", "bookshelf": "furniture", "tv stand": "furniture", "rug": "furniture",
    "plant": "small", "big plant": "small",
    "floor lamp": "lighting", "desk lamp": "lighting", "ceiling lamp": "lighting", "chandelier": "lighting",
    "pendant": "lighting", "ceiling fan": "lighting", "wall sconce": "lighting",
    "painting": "wall", "mirror": "wall", "poster": "wall", "clock": "wall", "wall shelf": "wall", "tv": "wall",
    "wall plant": "wall",
    "toilet": "bathroom", "luxury toilet": "bathroom", "sink": "bathroom", "shower": "bathroom",
    "bathtub": "bathroom", "bath mat": "bathroom", "towel rail": "bathroom", "bathroom cabinet": "bathroom",
    "vase": "small", "books": "small", "candle": "small", "radio": "small", "fruit bowl": "small",
    "alarm clock": "small",
}
BED_WIDTHS = {"single bed": 1.0, "double bed": 1.6}
TOILETS = ("toilet", "luxury toilet")
SURFACES = ("zemin", "duvar", "tavan", "zeminwc")
CATALOG_COLUMNS = ["id", "name", "kind", "coins", "energy", "stars", "level", "surface", "on_top", "color1", "color2"]
CATEGORY_ORDER = ["beds", "bathroom", "lighting", "wall", "furniture", "small"]
CATEGORY_NAMES = ["Beds", "Bathroom", "Lighting", "Wall Decor", "Furniture", "Small Items"]
# Unlock terms of rooms 0-13 (coins, star level); rooms 1-13 take their coin price from the remote
# configuration, whose defaults are these.
ROOM_PRICES = [100, 100, 250, 350, 500, 600, 750, 800, 900, 1000, 1150, 1250, 1350, 1550]
ROOM_LEVELS = [1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5]


def read_catalog_table(path):
    """The hand-kept item table: one row per item, the row's id is the item's id for good."""
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != CATALOG_COLUMNS:
        raise SystemExit("%s: the first row must be %s" % (path, ",".join(CATALOG_COLUMNS)))
    items = []
    for n, row in enumerate(rows[1:], start=2):
        where = "%s:%d" % (path, n)
        if len(row) != len(CATALOG_COLUMNS):
            raise SystemExit("%s: %d cells, expected %d" % (where, len(row), len(CATALOG_COLUMNS)))
        r = dict(zip(CATALOG_COLUMNS, row))
        try:
            for k in ("id", "coins", "energy", "stars", "level"):
                r[k] = int(r[k])
        except ValueError as e:
            raise SystemExit("%s: %s" % (where, e))
        if r["id"] != len(items):
            raise SystemExit("%s: id %d, expected %d (ids are positions: append new items at the end)"
                             % (where, r["id"], len(items)))
        if r["kind"] not in KINDS:
            raise SystemExit("%s: unknown kind \"%s\"" % (where, r["kind"]))
        if r["surface"] not in SURFACES or r["on_top"] not in ("yes", "no"):
            raise SystemExit("%s: surface is one of %s, on_top yes or no" % (where, ", ".join(SURFACES)))
        items.append(r)
    return items


def catalog():
    prefabs = {}
    items, placement = [], []
    cats = {c: [] for c in CATEGORY_ORDER}
    for r in read_catalog_table(os.path.join(ROOT, "catalog.csv")):
        i, kind, c1, c2 = r["id"], r["kind"], r["color1"], r["color2"]
        key = "item_%03d" % i
        if kind in BED_WIDTHS:
            prefabs[key] = bed_prefab(key, BED_WIDTHS[kind], c1, c2, "#ffffff")
            mand = "yatak"
        else:
            mesh, size, center, top = kind_shape(kind, c1, c2)
            prefabs[key] = furniture_prefab(key, mesh, size, center, top)
            mand = "klozet" if kind in TOILETS else "degil"
        items.append({"esyaID": i, "zorunluEsyaTuru": mand, "esyaPrefab": "prefabs/items.json#" + key,
                      "grafik": {"icon": "prefabs/items.json#" + key, "size": 64}, "adi": r["name"],
                      "fiyati": r["coins"], "energiFiyati": r["energy"], "yildizDegeri": r["stars"],
                      "gerekliOtelYildizSayisi": r["level"]})
        placement.append({"esyaYeri": r["surface"], "esyaUstuYeriMi": "evet" if r["on_top"] == "yes" else "hayir"})
        cats[KINDS[kind]].append(i)
    doc = {
        "items": items,
        "placement": placement,
        "categoryNames": CATEGORY_NAMES,
        "categories": [{"allMenuUrunID": cats[c]} for c in CATEGORY_ORDER],
        "roomTerms": [{"paraDegeri": p, "yildizDegeri": l} for p, l in zip(ROOM_PRICES, ROOM_LEVELS)],
    }
    return doc, {"prefabs": prefabs}


# ---------------------------------------------------------------------------------------------------
# Boot scene

def rect(name, amin, amax, pos, size, comps=None, children=None, active=None, pivot=None):
    rt = {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        rt["pivot"] = pivot
    return obj(name, comps=[rt] + (comps or []), children=children, active=active)


def boot():
    hotels = ["Seaside", "Mountain", "City", "Desert"]
    colours = ["#2e86c1", "#27ae60", "#8e44ad", "#e67e22"]
    buttons = []
    for i, (n, c) in enumerate(zip(hotels, colours)):
        buttons.append(rect("HotelButton_%d" % i, [0.5, 0.5], [0.5, 0.5], [-630 + 420 * i, 0], [360, 460], comps=[
            # Drawn at the card's own size, so its rounded corners stay smooth.
            {"type": "Image", "color": c, "sprite": {"color": "#ffffff", "size": [360, 460], "shape": "rounded"}},
            {"type": "Button"}], children=[
            rect("Icon", [0.5, 0.5], [0.5, 0.5], [0, 60], [200, 200],
                 comps=[{"type": "Image", "color": "#ffffff", "raycastTarget": False,
                         "sprite": {"icon": "prefabs/items.json#item_001", "size": 128}}]),
            rect("Label", [0, 0], [1, 0], [0, 70], [0, 80],
                 comps=[{"type": "Text", "text": n + " Hotel", "fontSize": 36, "alignment": "MiddleCenter",
                         "color": "#ffffff", "bold": True}])]))
    canvas = obj("BootCanvas", comps=[{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 0},
                                      {"type": "RectTransform"},
                                      {"type": "HotelChoiceStandIn",
                                       "buttons": ["BootCanvas/Hotels/HotelButton_%d" % i for i in range(4)]}],
                 children=[
                     rect("Background", [0, 0], [1, 1], [0, 0], [0, 0], comps=[{"type": "Image", "color": "#f4e9d8"}]),
                     rect("Title", [0.5, 1], [0.5, 1], [0, -130], [1600, 140],
                          comps=[{"type": "Text", "text": "Choose your hotel", "fontSize": 80,
                                  "alignment": "MiddleCenter", "color": "#4a2c14", "bold": True}]),
                     rect("Hotels", [0, 0], [1, 1], [0, -40], [0, 0], children=buttons),
                     rect("Overlay", [0, 0], [1, 1], [0, 0], [0, 0],
                          comps=[{"type": "Image", "color": [0, 0, 0, 0.35], "raycastTarget": False}]),
                     rect("LoadBar", [0.5, 0], [0.5, 0], [0, 150], [1000, 44], active=False, children=[
                         rect("Back", [0, 0], [1, 1], [0, 0], [0, 0], comps=[{"type": "Image", "color": "#3b2a1a"}]),
                         rect("Fill", [0, 0], [1, 1], [0, 0], [-8, -8],
                              comps=[{"type": "Image", "color": "#5dd35d", "fillMethod": "Horizontal",
                                      "fillAmount": 0}]),
                         rect("LoadingText", [0.5, 1], [0.5, 1], [0, 50], [800, 60],
                              comps=[{"type": "Text", "text": "Loading...", "fontSize": 40,
                                      "alignment": "MiddleCenter", "color": "#4a2c14"}]),
                     ]),
                     rect("Hand", [0.5, 0.5], [0.5, 0.5], [-560, -200], [120, 120], active=False,
                          comps=[{"type": "Image", "color": "#ffd2a8",
                                  "sprite": {"color": "#ffffff", "size": [64, 64], "shape": "circle"}}],
                          children=[rect("Finger", [0.5, 1], [0.5, 1], [0, 40], [36, 90],
                                         comps=[{"type": "Image", "color": "#ffd2a8"}])]),
                 ])
    return {"objects": [canvas, obj("BootCamera", tag="MainCamera", comps=[{"type": "Camera",
                                                                           "backgroundColor": "#f4e9d8"}])]}


LINE = 110  # a list or object that fits in this many columns is written on one line


def to_text(v, indent=0, used=0):
    """JSON with one space of indent per level; lists of numbers always on one line, any other list or
    object on one line when it fits, so a file reads as its structure rather than as a column of numbers.
    `used` is how many columns the line already holds before the value."""
    one = json.dumps(v, separators=(", ", ": "))
    if not isinstance(v, (list, dict)) or not v:
        return one
    if isinstance(v, list) and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
        return one
    if used + len(one) <= LINE:
        return one
    pad = " " * (indent + 1)
    if isinstance(v, list):
        body = [pad + to_text(x, indent + 1, indent + 1) for x in v]
    else:
        body = []
        for k, x in v.items():
            key = json.dumps(k) + ": "
            body.append(pad + key + to_text(x, indent + 1, indent + 1 + len(key)))
    close = "]" if isinstance(v, list) else "}"
    return ("[" if isinstance(v, list) else "{") + "\n" + ",\n".join(body) + "\n" + " " * indent + close


OUT = ROOT


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(to_text(doc) + "\n")


def main():
    global OUT
    if len(sys.argv) > 2:
        raise SystemExit("usage: gen_content.py [OUTPUT_FOLDER]")
    if len(sys.argv) == 2:
        OUT = sys.argv[1]
    write("scenes/boot.json", boot())
    write("scenes/game.json", {
        "include": ["scenes/game/*.json"],
        "navmesh": {"cellSize": 0.2, "cellHeight": 0.1, "agentRadius": 0.3, "agentHeight": 1.8,
                    "agentMaxClimb": 0.4, "agentMaxSlope": 45, "minRegionSize": 1.0, "obstacleLayers": [L_WALL]},
    })
    write("scenes/game/hotel.json", {"objects": [building()]})
    write("scenes/game/outside.json", {"objects": [outside()]})
    write("scenes/game/player.json", {"objects": [player()] + camera_points()})
    doc, items = catalog()
    write("catalog.json", doc)
    write("prefabs/items.json", items)
    write("prefabs/guest.json", guest_prefab())
    write("prefabs/staff.json", staff_prefab())
    write("prefabs/vehicles.json", vehicles_prefabs())
    write("prefabs/rewards.json", rewards_prefabs())
    write("prefabs/rubbish.json", rubbish_prefab())
    write("prefabs/box.json", box_prefab())
    write("prefabs/room.json", room_prefabs())
    write("prefabs/truck_bar.json", truck_bar_prefab())


if __name__ == "__main__":
    main()
