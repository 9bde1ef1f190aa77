#!/usr/bin/env python3
"""Writes the tutorial's scene data: the tutorial controller with its thirteen steps, the joystick hint,
the tasks and room sub-tasks, the checklist of goals, the hotel name panel and label, the congratulation
pop-up, and the pointing hands it adds to other features' buttons. Run from the repository root; commit
its output."""
import json

from gen_guests import at, button, call, fill, image, rect

UI = "TutorialUI"        # hints, tasks and the checklist: above the HUD, below full-screen panels
TASK_UI = "TaskUI"       # the goals button and list: above the context buttons and the reception screen
POP = "TutorialPopUps"   # the name panel and the congratulation pop-up: above everything
GOLD = "#ffd54a"
CARD = "#17202bf0"
HUD = "HUD"
ORDER = "OrderPanels/siparisPNL/Window"


def wrapped(t, size, color="#ffffff", align="MiddleLeft", bold=False, rich=True):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold,
            "horizontalOverflow": "Wrap", "verticalOverflow": "Overflow", "richText": rich}


def tlabel(name, pos, size, t, fs, color="#ffffff", align="MiddleLeft", bold=False, **kw):
    return at(name, pos, size, comps=[wrapped(t, fs, color, align, bold)], **kw)


# A pointing hand beside a button, bouncing towards it. `side` says where the hand sits.
SIDES = {
    "below": ((0.5, 0), (0, -62), 0, (0, 18)),
    "above": ((0.5, 1), (0, 62), 180, (0, -18)),
    "left": ((0, 0.5), (-62, 0), -90, (18, 0)),
    "right": ((1, 0.5), (62, 0), 90, (-18, 0)),
    # Over the top left corner, pointing down and right: the place button's other sides are covered by
    # the buttons drawn after it.
    "topleft": ((0, 1), (-14, 34), -135, (10, -10)),
    # In the bag's slot list, under the first slot and pointing up at it: a child of the list draws over
    # every slot.
    "slot0": ((0, 1), (120, -262), 0, (0, 18)),
}


def hand(name, side, active=False):
    anchor, pos, turn, bounce = SIDES[side]
    o = rect(name, anchor, anchor, pos, (96, 96), active=active, children=[
        at("Shadow", (5, -5), (96, 96), comps=[{"type": "Image", "color": "#00000080", "raycastTarget": False},
                                               {"type": "ShapeIcon", "shape": "hand", "size": 96}]),
        at("Hand", (0, 0), (96, 96), comps=[{"type": "Image", "color": GOLD, "raycastTarget": False},
                                            {"type": "ShapeIcon", "shape": "hand", "size": 96}]),
    ])
    o["components"].append({"type": "TweenAnimation", "animationType": "AnchorPos", "to": list(bounce) + [0],
                            "relative": True, "duration": 0.45, "ease": "InOutSine", "loops": -1,
                            "loopType": "Yoyo"})
    if turn:
        o["rotation"] = [0, 0, turn]
    return o


def card(name, title, body, pos=(212, -150), size=(530, 210), active=False):
    """A hint or task card at the top left, under the coin and energy badges and beside the gift button.
    It takes no taps, so the joystick and look drags pass through it."""
    w, h = size
    return rect(name, (0, 1), (0, 1), pos, size, pivot=(0, 1), active=active,
                comps=[image(CARD, w, h, raycast=False)], children=[
                    rect("Accent", (0, 0), (0, 1), (0, 0), (10, -24), pivot=(0, 0.5),
                         comps=[image(GOLD, 10, h - 24, "rect", raycast=False)]),
                    tlabel("Title", (14, h / 2 - 30), (w - 60, 40), title, 26, GOLD, bold=True),
                    tlabel("Text", (14, -22), (w - 60, h - 70), body, 26),
                ])


def tip(name, body):
    """A tip inside the order window, under its category buttons."""
    return rect(name, (0, 0), (0, 0), (20, 24), (340, 190), pivot=(0, 0), active=False,
                comps=[image("#3a2f0b", 340, 190, raycast=False)], children=[
                    tlabel("Text", (0, 0), (310, 170), body, 25, GOLD, "MiddleCenter", True)])


# The steps: (hint title, hint text, [(button path, side), ...], [tips inside the order window]).
STEPS = [
    None,  # step 0 is the joystick hint
    ("ORDER A BED",
     "Walk to the order desk in the lobby, look at its computer and tap ORDER. Then buy a Simple Bed.",
     [("OrderUI/SiparisPCBTN", "left"), (ORDER + "/Products/Viewport/UrunListesi_0/UrunBTN_0/CoinBTN", "above")],
     ["Tap the price under the Simple Bed to buy it."]),
    ("ADD A TOILET",
     "Every room needs a bed and a toilet. Add a Toilet from Bathroom, then tap ORDER.",
     [(ORDER + "/Products/Viewport/UrunListesi_1/UrunBTN_41/EnergiBTN", "above"),
      (ORDER + "/SiparisiVerBTN", "left")],
     ["Open Bathroom and pay for the Toilet with energy, so coins are left for your room. Then tap ORDER."]),
    ("YOUR ORDER IS ON ITS WAY",
     "Go out to the road in front of the hotel. When the delivery truck stops, look at it and tap it.",
     [], []),
    ("OPEN THE BOX",
     "The truck left a box on the ground. Look at the box and tap it to put the furniture in your bag.",
     [], []),
    ("UNLOCK YOUR FIRST ROOM",
     "Walk to the door of room 1 in the hall, look at it and tap UNLOCK.",
     [("RoomsUI/odaSatinAlBTN", "above")], []),
    ("ROOM 1 IS YOURS!",
     "Walk through the door into room 1.",
     [], []),
    ("FURNISH THE ROOM",
     "Open your BAG and pick the bed.",
     [("OrderUI/BagBTN", "left"), ("OrderPanels/cantaPNL/Window/Viewport/icPNL", "slot0")], []),
    ("PLACE IT",
     "Look at the spot where it should stand and tap PLACE. Put the bed on the floor and the toilet in the "
     "bathroom.",
     [("OrderUI/YerlestirBTN", "topleft")], []),
    ("READY FOR GUESTS",
     "Go to the reception desk, look at its computer and tap RECEPTION.",
     [("GuestUI/pcBTN", "above")], []),
    ("CHOOSE A ROOM",
     "Pick room 1 for the guest at the front of the queue.",
     [("GuestUI/PC_PNL/Rooms/allOdaBTN_0", "left")], []),
    ("CHECK THE GUEST IN",
     "Tap CHECK IN, then take the payment: type the amount on the card terminal, or give change in cash.",
     [("GuestUI/PC_PNL/Pane/CheckInBTN", "left")], []),
    ("CLEAN THE ROOM",
     "Your guest has left. Go into room 1 and tap the rubbish, the unmade bed and the curtains.",
     [], []),
]

# Steps whose next goal is a thing in the world: a marker on it, or on the screen's edge pointing at it.
MARKERS = {
    1: "Hotel/Lobby/OrderDesk/OrderPC",
    3: "Outside/Delivery/TruckStop",
    4: "Outside/Delivery/BoxSpots",
    5: "Hotel/Rooms/Oda_0/DoorHinge/Door",
    6: "Hotel/Rooms/Oda_0/DoorHinge/Door",
    9: "Hotel/Lobby/Desk/PC",
    12: "Hotel/Rooms/Oda_0/RubbishPoint",
}


def marker(target):
    return rect("Marker", (0, 0), (0, 0), (0, 0), (84, 84), comps=[
        {"type": "Image", "color": "#ffffff", "raycastTarget": False},
        # 130 px keeps an arrow at the border inside the HUD's bars and button column, not on them.
        {"type": "KosedeIcon", "target": target, "margin": 130,
         "arrow": {"color": GOLD, "size": [84, 84], "shape": "arrow"},
         "point": {"color": GOLD, "size": [84, 84], "shape": "ring"}}])


TASKS = [
    ("Task_0", "Unlock room 2"),
    ("Task_1", "Buy the pool"),
    ("Task_2", "Buy the arcade"),
    ("Task_3", "Buy the gym"),
    ("Task_4", "Buy the basketball court"),
    ("Task_5", "Buy the volleyball court"),
    ("Task_6", "Unlock every room of the hotel"),
]
SUBTASKS = [
    ("odayaEsyaEkleTask", "Put furniture in room 2"),
    ("oda3acTask", "Unlock room 3"),
    ("oda4acTask", "Unlock room 4"),
    ("oda5acTask", "Unlock room 5"),
]
GOALS = ["Unlock room 2", "Furnish room 2", "Buy the pool", "Unlock room 3", "Buy the arcade", "Unlock room 4",
         "Buy the gym", "Unlock room 5", "Buy the basketball court", "Unlock room 6", "Buy the volleyball court"] + \
        ["Unlock room %d" % n for n in range(7, 15)]


def joystick_hint():
    return at("joyTutorial", (0, 40), (900, 420), comps=[image(CARD, 900, 420)], children=[
        tlabel("Title", (0, 150), (800, 70), "WELCOME TO YOUR HOTEL!", 48, GOLD, "MiddleCenter", True),
        tlabel("Walk", (-200, 20), (380, 160), "Drag on the <b>left</b> side of the screen to walk.", 32,
               align="MiddleCenter"),
        tlabel("Look", (200, 20), (380, 160), "Drag on the <b>right</b> side to look around.", 32,
               align="MiddleCenter"),
        at("Divider", (0, 20), (4, 140), comps=[image("#ffffff40", 4, 140, "rect", raycast=False)]),
        button("JoyTutorialCikisBTN", (0, -140), (380, 100), "#2e9d4f", "LET'S GO!",
               [call("Tutorial", "TutorialKontrol.JoyTutorialCikisBTN")], 44),
    ])


def steps():
    """Each step is a container on the tutorial canvas plus the hands and tips it adds elsewhere."""
    objects, patches, groups = [], [], []
    for k, step in enumerate(STEPS):
        name = "Tutorial_%d" % k
        parts = [UI + "/" + name]
        if step is None:
            objects.append(fill(name, active=False, children=[joystick_hint()]))
            groups.append(parts)
            continue
        title, body, hands, tips = step
        kids = [card("Hint", title, body, active=True)]
        if k in MARKERS:
            kids.append(marker(MARKERS[k]))
        objects.append(fill(name, active=False, children=kids))
        for i, (target, side) in enumerate(hands):
            hname = "%sHand_%d" % (name, i)
            patches.append({"patch": target, "children": [hand(hname, side)]})
            parts.append(target + "/" + hname)
        for i, t in enumerate(tips):
            tname = "%sTip_%d" % (name, i)
            patches.append({"patch": ORDER, "children": [tip(tname, t)]})
            parts.append(ORDER + "/" + tname)
        groups.append(parts)
    return objects, patches, groups


def tasks():
    cards = [card(n, "TASK", t, size=(530, 120)) for n, t in TASKS + SUBTASKS]
    return cards


def checklist():
    rows = []
    for i, goal in enumerate(GOALS):
        col, row = divmod(i, 10)
        x, y = -280 + col * 560, 230 - row * 56
        rows.append(at("Goal_%d" % i, (x, y), (520, 50), comps=[image("#ffffff12", 520, 50, raycast=False)],
                       children=[
                           at("Box", (-232, 0), (40, 40), comps=[image("#0f151d", 40, 40, raycast=False)],
                              children=[at("allGorevIkonlar_%d" % i, (0, 2), (40, 40), active=False,
                                           comps=[{"type": "Image", "color": "#7ee081", "raycastTarget": False},
                                                  {"type": "ShapeIcon", "shape": "check", "size": 48}])]),
                           tlabel("Text", (30, 0), (440, 50), goal, 28),
                       ]))
    panel = at("Checklist", (0, -140), (1200, 700), comps=[
        image("#17202bfa", 1200, 700),
        {"type": "Animator", "controller": "animators/task_panel.json"}], children=[
        at("Header", (0, 300), (1200, 100), comps=[image(GOLD, 1200, 100, "rect", raycast=False)], children=[
            tlabel("Title", (0, 0), (900, 80), "HOTEL GOALS", 48, "#17202b", "MiddleCenter", True)]),
        at("Goals", (0, -20), (1200, 600), children=rows),
        # Closing the list also shows the current task again.
        button("PanelKapatBTN", (545, 300), (80, 80), "#c62828", "X",
               [call(TASK_UI + "/TaskPNL", "TaskPNL.PanelKapatBTN"), call("Tutorial", "TutorialKontrol.TaskPNLGorunurYap")],
               44),
    ])
    # The button sits on the right edge under the settings, clear of the reception screen; the list opens
    # over the middle of the screen.
    open_btn = rect("PanelAcBTN", (1, 1), (1, 1), (-20, -320), (120, 120), pivot=(1, 1), comps=[
        image("#1565c0", 120, 120), {"type": "Button", "onClick": [call(TASK_UI + "/TaskPNL", "TaskPNL.PanelAcBTN")]}],
        children=[at("Icon", (0, 10), (64, 64), comps=[{"type": "Image", "color": "#ffffff", "raycastTarget": False},
                                                        {"type": "ShapeIcon", "shape": "check", "size": 64}]),
                  tlabel("Text", (0, -38), (120, 30), "GOALS", 22, align="MiddleCenter", bold=True)])
    comp = {"type": "TaskPNL", "anim": TASK_UI + "/TaskPNL/Checklist",
            "allGorevIkonlar": [TASK_UI + "/TaskPNL/Checklist/Goals/Goal_%d/Box/allGorevIkonlar_%d" % (i, i)
                                for i in range(len(GOALS))]}
    return fill("TaskPNL", comps=[comp], children=[open_btn, panel])


def wait_panel():
    return rect("odaninBosalmasiPNL", (0.5, 0), (0.5, 0), (0, 300), (820, 130), active=False,
                comps=[image(CARD, 820, 130, raycast=False)], children=[
                    tlabel("Text", (0, 0), (760, 110),
                           "Your guest is asleep in room 1. Wait a moment: the room is free again once they leave.",
                           30, align="MiddleCenter")])


def hotel_panels():
    """The hotel buying panel and the hotel-level panel. No control opens either yet."""
    buy = at("otelSatinAlPNL", (0, 0), (1000, 600), active=False, comps=[image(CARD, 1000, 600)], children=[
        at("Reveal", (0, 0), (1000, 600), active=False, comps=[image("#2e9d4f", 1000, 600, raycast=False)], children=[
            tlabel("Text", (0, 0), (900, 100), "NEW HOTEL BRANCH!", 56, "#ffffff", "MiddleCenter", True)]),
        at("LeftHalf", (-250, 0), (500, 600), comps=[image("#1565c0", 500, 600, "rect", raycast=False)]),
        at("RightHalf", (250, 0), (500, 600), comps=[image("#1565c0", 500, 600, "rect", raycast=False)]),
        at("Cover", (0, 0), (1000, 600), comps=[{"type": "Image", "color": "#17202bff", "raycastTarget": False}],
           children=[tlabel("Text", (0, 120), (900, 80), "BUY A NEW HOTEL", 52, GOLD, "MiddleCenter", True),
                     tlabel("Price", (0, 20), (900, 80), "$650,000", 48, "#ffffff", "MiddleCenter", True)]),
        button("OteliAlBTN", (0, -190), (360, 100), "#2e9d4f", "BUY", [call("Tutorial", "TutorialKontrol.OteliAlBTN")],
               44),
    ])
    level = at("OtelLevelPNL", (0, 0), (900, 500), active=False, comps=[image(CARD, 900, 500)], children=[
        tlabel("Title", (0, 170), (800, 80), "HOTEL LEVEL", 52, GOLD, "MiddleCenter", True),
        tlabel("Text", (0, 20), (800, 160), "Earn stars with better furniture to raise your hotel's level.", 34,
               align="MiddleCenter"),
        button("CloseBTN", (0, -170), (300, 90), "#1565c0", "OK", [call("Tutorial", "TutorialKontrol.OtelLevelPNLKapat")],
               40),
    ])
    return [buy, level]


def name_panel():
    field = at("otelIsmi_txt", (0, 0), (720, 110), comps=[
        image("#ffffff", 720, 110),
        {"type": "InputField", "textComponent": POP + "/otelAdiPNL/Window/otelIsmi_txt/Text",
         "placeholder": POP + "/otelAdiPNL/Window/otelIsmi_txt/Placeholder", "characterLimit": 24,
         "caretColor": "#17202b"}], children=[
        rect("Text", (0, 0), (1, 1), (0, 0), (-48, 0), comps=[
            {"type": "Text", "text": "", "fontSize": 46, "color": "#17202b", "alignment": "MiddleCenter", "bold": True,
             "richText": False, "horizontalOverflow": "Overflow"}]),
        rect("Placeholder", (0, 0), (1, 1), (0, 0), (-48, 0), comps=[
            {"type": "Text", "text": "Tap to type a name", "fontSize": 40, "color": "#17202b70",
             "alignment": "MiddleCenter", "richText": False, "horizontalOverflow": "Overflow"}]),
    ])
    window = at("Window", (0, 60), (1000, 560), comps=[image(CARD, 1000, 560)], children=[
        at("Header", (0, 225), (1000, 110), comps=[image(GOLD, 1000, 110, "rect", raycast=False)], children=[
            tlabel("Title", (0, 0), (900, 90), "NAME YOUR HOTEL", 54, "#17202b", "MiddleCenter", True)]),
        tlabel("Text", (0, 105), (880, 80), "Every great hotel starts with a name. What will yours be called?", 32,
               "#cfd8dc", "MiddleCenter"),
        field,
        button("OtelAdiPNLOKBTN", (0, -190), (360, 100), "#2e9d4f", "OK", [call(HUD, "UIKontrol.OtelAdiPNLOKBTN")], 48),
    ])
    # A dim cover over the whole screen: nothing else can be touched until the hotel has a name.
    return fill("otelAdiPNL", active=False, comps=[{"type": "Image", "color": "#000000a0"}], children=[window])


def name_badge():
    return rect("OtelAdiBadge", (1, 1), (1, 1), (-220, -196), (520, 76), pivot=(1, 1),
                comps=[image("#1b2430e0", 520, 76, raycast=False)], children=[
                    fill("otelAdi_txt", comps=[
                        {"type": "Text", "text": "Sunny Bay Hotel", "fontSize": 36, "color": GOLD,
                         "alignment": "MiddleCenter", "bold": True, "richText": False,
                         "resizeTextForBestFit": True, "resizeTextMinSize": 20}])])


def congratulation():
    stars = [at("Star_%d" % i, (-120 + 120 * i, 0), (90 if i == 1 else 70, 90 if i == 1 else 70),
                comps=[{"type": "Image", "color": GOLD, "raycastTarget": False},
                       {"type": "ShapeIcon", "shape": "star", "size": 96}]) for i in range(3)]
    return at("tebriklerPopUpPNL", (0, 0), (1040, 620), active=False, comps=[image(CARD, 1040, 620)], children=[
        at("Header", (0, 250), (1040, 120), comps=[image(GOLD, 1040, 120, "rect", raycast=False)], children=[
            tlabel("Title", (0, 0), (900, 90), "WELL DONE!", 56, "#17202b", "MiddleCenter", True)]),
        at("Stars", (0, 125), (360, 100), children=stars),
        tlabel("tebriklerPopUpInfo_txt", (0, -35), (920, 220), "", 36, align="MiddleCenter"),
        button("TebrikOKBTN", (0, -225), (360, 100), "#2e9d4f", "GREAT!", [call(HUD, "UIKontrol.TebriklerPOPUPKapat")],
               44),
    ])


def main():
    step_objects, patches, groups = steps()
    controller = {"name": "Tutorial", "components": [{
        "type": "TutorialKontrol",
        "allGorevler": [{"allGorevParcalari": g} for g in groups],
        "allTask": [{"allGorevParcalari": [UI + "/Tasks/" + n]} for n, _ in TASKS],
        **{n: {"allGorevParcalari": [UI + "/Tasks/" + n]} for n, _ in SUBTASKS},
        "bilgi_txt": "GuestUI/bilgi_txt", "bilgiKirliOda_txt": "GuestUI/bilgiKirliOda_txt",
        "otelSatinAlPNL": POP + "/otelSatinAlPNL", "OtelLevelPNL": POP + "/OtelLevelPNL",
        "OteliAlmaPNLParcalari": [POP + "/otelSatinAlPNL/" + p for p in ("Reveal", "LeftHalf", "RightHalf", "Cover")],
        "joyTutorial": UI + "/Tutorial_0/joyTutorial",
        "nextDayTutorialHand": "DayEndUI/GunSonuPNL/KapatBTN/nextDayTutorialHand",
        "odaninBosalmasiPNL": UI + "/odaninBosalmasiPNL"}]}
    patches.append({"patch": "DayEndUI/GunSonuPNL/KapatBTN", "children": [hand("nextDayTutorialHand", "above")]})
    ui = {"name": UI, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 15}],
        "children": step_objects + [fill("Tasks", children=tasks()), wait_panel(), name_badge()]}
    task_ui = {"name": TASK_UI, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 21}],
        "children": [checklist()]}
    pop = {"name": POP, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 45}],
        "children": hotel_panels() + [congratulation(), name_panel()]}
    with open("data/scenes/game/tutorial.json", "w") as f:
        json.dump({"objects": [controller, ui, task_ui, pop], "patches": patches}, f, indent=1)
        f.write("\n")
    animator = {"name": "task_panel", "defaultState": "kapali", "states": [
        {"name": "kapali", "clip": "scale", "loop": False, "params": {"fromX": 0, "fromY": 0, "toX": 0, "toY": 0}},
        {"name": "taskPanelAc", "clip": "scale", "loop": False, "length": 0.3,
         "params": {"fromX": 0, "fromY": 0, "toX": 1, "toY": 1}},
        {"name": "taskPanelkapat", "clip": "scale", "loop": False, "length": 0.25,
         "params": {"fromX": 1, "fromY": 1, "toX": 0, "toY": 0}}]}
    with open("data/animators/task_panel.json", "w") as f:
        json.dump(animator, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
