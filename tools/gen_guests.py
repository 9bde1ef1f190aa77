#!/usr/bin/env python3
"""Writes the guests' scene data: the queue and clock objects, the reception screen, the payment
terminal, the income panel, the HUD clock, the room doors' and income signs' components, and the
guest and taxi templates. Run from the repository root; commit its output."""
import json

ROOMS = 14
NAKIT = ["0.25", "0.5", "1", "5", "10", "20"]
PANEL = "#17202bff"  # opaque: hint cards and notices under a panel must not ghost through
DARK = "#1b2430e0"
ROOT = "GuestUI"


def rect(name, amin, amax, pos, size, pivot=(0.5, 0.5), comps=(), children=(), active=True, scale=None):
    o = {"name": name, "components": [{"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
                                       "pivot": list(pivot), "anchoredPosition": list(pos),
                                       "sizeDelta": list(size)}] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    return o


def at(name, pos, size, **kw):
    return rect(name, (0.5, 0.5), (0.5, 0.5), pos, size, **kw)


def fill(name, **kw):
    return rect(name, (0, 0), (1, 1), (0, 0), (0, 0), **kw)


def image(color, w, h, shape="rounded", raycast=True):
    if shape == "rounded" and min(w, h) > 300:
        shape = "rect"  # big panels: the rounding would grow with the panel
    k = max(w, h) / 1024
    if k > 1:  # sprites are at most 1024 px; the image stretches it
        w, h = round(w / k), round(h / k)
    c = {"type": "Image", "color": "#ffffff", "sprite": {"color": color, "size": [w, h], "shape": shape}}
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(t, size, color="#ffffff", align="MiddleCenter", bold=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold,
            "horizontalOverflow": "Overflow"}


def label(name, pos, size, t, fs, color="#ffffff", align="MiddleCenter", bold=False):
    return at(name, pos, size, comps=[text(t, fs, color, align, bold)])


def button(name, pos, size, color, caption, calls, fs=40, shape="rounded", extra=()):
    return at(name, pos, size, comps=[image(color, size[0], size[1], shape),
                                      {"type": "Button", "onClick": calls}],
              children=[fill("Text", comps=[text(caption, fs, bold=True)])] + list(extra))


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


P = ROOT + "/PC_PNL"
O = ROOT + "/OdemePNL"


def padlock():
    return [at("Shackle", (0, 6), (24, 24), comps=[image("#ffd54f", 24, 24, "circle", raycast=False)],
               children=[at("Hole", (0, 0), (12, 12), comps=[image("#37474f", 12, 12, "circle", raycast=False)])]),
            at("Body", (0, -8), (30, 20), comps=[image("#ffd54f", 30, 20, raycast=False)])]


def reception_screen():
    cols, w, h, gap = 5, 170, 150, 22
    buttons = []
    for i in range(ROOMS):
        r, c = divmod(i, cols)
        x = -560 + c * (w + gap)
        y = 190 - r * (h + gap)
        buttons.append(button(f"allOdaBTN_{i}", (x, y), (w, h), "#ffffff", "", [call(P, "PC_Kontrol.OdaBTN", i)],
                              extra=[label("Number", (0, 18), (w, 70), f"{i + 1}", 64, bold=True),
                                     label("Caption", (0, -42), (w, 40), "ROOM", 26, "#ffffffcc"),
                                     at("kilitGrafik", (54, 44), (50, 50),
                                        comps=[image("#00000090", 50, 50, "circle", raycast=False)],
                                        children=padlock())]))
    legend = []
    looks = [("#43a047", "Ready"), ("#fb8c00", "No bed/toilet"), ("#1e88e5", "Occupied"),
             ("#8d6e63", "Dirty"), ("#78909c", "Locked"), ("#fdd835", "Selected")]
    for k, (col, t) in enumerate(looks):
        legend.append(at(f"Key{k}", (-610 + k * 172, -320), (168, 40), children=[
            at("Dot", (-70, 0), (28, 28), comps=[image(col, 28, 28, "circle", raycast=False)]),
            label("Text", (24, 0), (140, 40), t, 20, "#cfd8dc", "MiddleLeft")]))

    def row(name, caption, y, fs=40, color="#ffffff"):
        return [label(name + "Caption", (-70, y), (220, 50), caption, 26, "#90a4ae", "MiddleLeft"),
                label(name, (90, y), (260, 56), "", fs, color, "MiddleRight", True)]

    pane = at("Pane", (560, 0), (440, 720), comps=[image("#0f151dff", 440, 720)], children=[
        label("Title", (0, 310), (400, 60), "CHECK-IN", 40, "#ffc800", bold=True),
        *row("room_txt", "Room", 220, 48),
        *row("name_txt", "Guest", 140, 40, "#ffb74d"),
        *row("day_txt", "Nights", 60),
        *row("odaFiyatGunluk_txt", "Per night", -20),
        *row("odaFiyat_txt", "Total", -100, 48, "#7ee081"),
        button("CheckInBTN", (0, -210), (380, 100), "#2e9d4f", "CHECK IN", [call(P, "PC_Kontrol.CheckInBTN")], 44),
        button("CikisBTN", (0, -315), (380, 70), "#c62828", "EXIT", [call(P, "PC_Kontrol.CikisBTN")], 34),
    ])
    sprites = {"bosButonGrafik": "#43a047", "doluButonGrafik": "#1e88e5", "kirliButonGrafik": "#8d6e63",
               "eksikButonGrafik": "#fb8c00", "secilenButonGrafik": "#fdd835", "kilitliButonGrafik": "#78909c"}
    pc = {"type": "PC_Kontrol", "allOdaBTN": [f"{P}/Rooms/allOdaBTN_{i}" for i in range(ROOMS)],
          "name_txt": f"{P}/Pane/name_txt", "room_txt": f"{P}/Pane/room_txt", "day_txt": f"{P}/Pane/day_txt",
          "odaFiyat_txt": f"{P}/Pane/odaFiyat_txt", "odaFiyatGunluk_txt": f"{P}/Pane/odaFiyatGunluk_txt",
          "checkInBTN": f"{P}/Pane/CheckInBTN"}
    for k, col in sprites.items():
        pc[k] = {"color": col, "size": [170, 150], "shape": "rounded"}
    return at("PC_PNL", (2000, 0), (1640, 800), comps=[image(PANEL, 1640, 800), pc], children=[
        label("Title", (-200, 345), (900, 70), "RECEPTION", 48, bold=True),
        at("Rooms", (0, 0), (1640, 800), children=buttons),
        at("Legend", (0, 0), (1640, 800), children=legend),
        pane,
    ])


def payment_terminal():
    keys = []
    layout = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "OK"]
    for k, v in enumerate(layout):
        r, c = divmod(k, 3)
        pos = (-130 + c * 130, 140 - r * 110)
        if v == "C":
            name, calls, col = "ClearBTN", [call(O, "OdemePNL.ClearBTN")], "#e53935"
        elif v == "OK":
            name, calls, col = "POS_OKBTN", [call(O, "OdemePNL.POS_OKBTN")], "#43a047"
        else:
            name, calls, col = f"POSKey_{v}", [call(O, "OdemePNL.OdemeButonDegeri", v)], "#37474f"
        calls.append(call(O, "OdemePNL.TiklamaGorunumu", f"{O}/Card/Keys/{name}"))
        keys.append(button(name, pos, (118, 98), col, v, calls, 44))
    card = at("Card", (330, -20), (520, 700), comps=[image("#263238ff", 520, 700)], children=[
        label("Brand", (0, 305), (460, 40), "CARD TERMINAL", 26, "#90a4ae", bold=True),
        at("Display", (0, 225), (440, 110), comps=[image("#a5d6a7", 440, 110)], children=[
            label("POS_total_txt", (0, 0), (400, 100), "", 64, "#102010", "MiddleRight", True)]),
        at("Keys", (0, -90), (420, 460), children=keys),
    ])
    money = []
    colors = {"0.25": "#b0bec5", "0.5": "#cfd8dc", "1": "#ffd54f", "5": "#81c784", "10": "#64b5f6", "20": "#ba68c8"}
    for k, v in enumerate(NAKIT):
        r, c = divmod(k, 3)
        coin = float(v) < 1
        size = (130, 130) if coin else (150, 96)
        caption = f"{int(float(v) * 100)}c" if coin else f"${v}"
        name = f"NakitBTN_{v}"
        money.append(button(name, (-170 + c * 170, 60 - r * 150), size, colors[v], caption,
                            [call(O, "OdemePNL.OdemeNakitButonDegeri", float(v)),
                             call(O, "OdemePNL.TiklamaGorunumu", f"{O}/Cash/Money/{name}")], 38,
                            "circle" if coin else "rounded"))
    cash = at("Cash", (330, -20), (560, 700), comps=[image("#3e2723ff", 560, 700)], children=[
        label("Brand", (0, 305), (500, 40), "CASH DRAWER", 26, "#bcaaa4", bold=True),
        label("GivingCaption", (-120, 225), (220, 50), "Given", 28, "#d7ccc8", "MiddleLeft"),
        at("Display", (90, 225), (300, 90), comps=[image("#1b1b1b", 300, 90)], children=[
            label("nakitGiving_txt", (0, 0), (280, 80), "", 54, "#ffffff", "MiddleRight", True)]),
        at("Money", (0, 10), (520, 320), children=money),
        button("CleanNakitBTN", (-130, -270), (220, 90), "#e53935", "CLEAR", [call(O, "OdemePNL.CleanNakitBTN")], 36),
        button("Nakit_OKBTN", (130, -270), (220, 90), "#43a047", "OK", [call(O, "OdemePNL.Nakit_OKBTN")], 40),
    ])

    def money_row(name, caption, y, color="#ffffff"):
        return [label(name + "Caption", (-150, y), (260, 56), caption, 30, "#90caf9", "MiddleLeft"),
                label(name, (130, y), (280, 64), "", 48, color, "MiddleRight", True)]

    screen = at("Screen", (-390, 30), (640, 560), comps=[image("#0d47a1ff", 640, 560)], children=[
        label("Header", (0, 230), (600, 50), "RECEPTION PC", 26, "#bbdefb", bold=True),
        at("pcOyunLogo", (0, 0), (600, 400), children=[
            label("Logo", (0, 30), (600, 120), "HOTEL", 110, "#ffc800", bold=True),
            label("Sub", (0, -70), (600, 60), "front desk", 40, "#e3f2fd")]),
        at("KrediYazilari", (0, 0), (600, 400), children=[
            label("Caption", (0, 90), (600, 60), "Card payment - amount due", 32, "#e3f2fd"),
            label("PC_krediTotal_txt", (0, -10), (600, 120), "", 110, "#ffffff", bold=True),
            label("Hint", (0, -120), (600, 50), "Type the amount on the terminal", 28, "#90caf9")]),
        at("NakitYazilari", (0, 0), (600, 400), children=[
            *money_row("PC_nakitTotal_txt", "Amount due", 120),
            *money_row("nakitReceived_txt", "Cash received", 30),
            *money_row("nakitChange_txt", "Change", -60, "#ffd54f"),
            label("Hint", (0, -150), (600, 50), "Give the change from the drawer", 28, "#90caf9")]),
    ])
    notice = at("YanlisTutarInfo", (-390, -330), (560, 90), comps=[image("#c62828f0", 560, 90)], active=False,
                children=[fill("Text", comps=[text("Wrong amount! Try again.", 38, bold=True)])])
    comp = {"type": "OdemePNL", "allOdemeYontemi": [f"{O}/Card", f"{O}/Cash"],
            "POS_total_txt": f"{O}/Card/Display/POS_total_txt",
            "PC_krediTotal_txt": f"{O}/Screen/KrediYazilari/PC_krediTotal_txt",
            "PC_nakitTotal_txt": f"{O}/Screen/NakitYazilari/PC_nakitTotal_txt",
            "nakitReceived_txt": f"{O}/Screen/NakitYazilari/nakitReceived_txt",
            "nakitChange_txt": f"{O}/Screen/NakitYazilari/nakitChange_txt",
            "nakitGiving_txt": f"{O}/Cash/Display/nakitGiving_txt",
            "pcOyunLogo": f"{O}/Screen/pcOyunLogo",
            "krediPCYaziAnim": f"{O}/Screen/KrediYazilari", "nakitPCYaziAnim": f"{O}/Screen/NakitYazilari",
            "yanlisTutarInfo": f"{O}/YanlisTutarInfo"}
    return at("OdemePNL", (0, -2000), (1500, 800), comps=[{"type": "Image", "color": "#00000000"}, comp],
              children=[screen, card, cash, notice])


def income_panel():
    return at("IncomePNL", (0, 0), (760, 420), comps=[image(PANEL, 760, 420)], active=False, children=[
        label("incomePNLbaslik_txt", (0, 110), (700, 140), "", 52, "#ffffff", bold=True),
        label("Body", (0, 0), (700, 60), "Watch an ad to double this room's income for 5 minutes", 26, "#b0bec5"),
        button("IncomePNLReklamBTN", (0, -120), (420, 100), "#2e9d4f", "WATCH AD  x2",
               [call("HUD", "UIKontrol.IncomePNLReklamBTN")], 40),
        button("IncomeCloseBTN", (330, 160), (70, 70), "#c62828", "X", [call("HUD", "UIKontrol.IncomePNLGizle")], 36),
    ])


def hud():
    clock = rect("ClockBadge", (0.5, 1), (0.5, 1), (0, -142), (430, 70), pivot=(0.5, 1),
                 comps=[image(DARK, 430, 70)], children=[
                     rect("saat_txt", (0, 0.5), (0, 0.5), (24, 0), (220, 60), pivot=(0, 0.5),
                          comps=[text("01:01 AM", 36, "#ffffff", "MiddleLeft", True)]),
                     rect("gun_txt", (1, 0.5), (1, 0.5), (-22, 0), (180, 60), pivot=(1, 0.5),
                          comps=[text("Monday", 30, "#ffc800", "MiddleRight", True)])])
    # Notices sit low in the middle, clear of the hint cards and panels along the top.
    notice = rect("bilgi_txt", (0.5, 0), (0.5, 0), (0, 210), (1400, 70), pivot=(0.5, 0),
                  comps=[text("", 40, "#ffffff", "MiddleCenter", True)])
    dirty = rect("bilgiKirliOda_txt", (0.5, 0), (0.5, 0), (0, 150), (1400, 60), pivot=(0.5, 0),
                 comps=[text("", 34, "#ffffff", "MiddleCenter", True)])
    pcbtn = rect("pcBTN", (1, 0), (1, 0), (-260, 220), (300, 110), scale=0, comps=[
        image("#1565c0", 300, 110), {"type": "Button", "onClick": [call("HUD", "UIKontrol.PCBTN")]}],
        children=[fill("Text", comps=[text("RECEPTION", 38, bold=True)])])
    return [clock, notice, dirty, pcbtn]


def guest_ui():
    return {"name": ROOT, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 20}],
        "children": hud() + [reception_screen(), payment_terminal(), income_panel()]}


def logic():
    stops = [f"Hotel/Lobby/Queue/Stop_{i}" for i in range(4)]
    return {"name": "Guests", "children": [
        {"name": "MusteriKontrol", "components": [{
            "type": "MusteriKontrol", "musteriPrefab": "prefabs/guest_agent.json", "allMusteriDurPoint": stops,
            "musteriSpawnPoint": "Outside/Taxi/GuestSpawn", "taksiGondermeAraligi": 10.0,
            "taksiPrefab": "prefabs/taxi_agent.json#TaxiArriving", "taksiSpawnPoint": "Outside/Taxi/Spawn"}]},
        {"name": "SaatKontrol", "components": [{
            "type": "SaatKontrol", "saat_txt": f"{ROOT}/ClockBadge/saat_txt", "gun_txt": f"{ROOT}/ClockBadge/gun_txt",
            "saniyeBirimi": 0.6, "gunSonuOdulPNL": "DayEndUI/GunSonuOdulPNL"}]},
        # The tutorial controller (tools/gen_tutorial.py) writes the two notice lines below.
    ]}


def patches():
    out = [{"patch": "HUD", "components": []}]
    for i in range(ROOMS):
        room = f"Hotel/Rooms/Oda_{i}"
        out.append({"patch": f"{room}/IncomeSign", "components": [{
            "type": "Income", "odaID": i, "saniye_txt": f"{room}/IncomeSign/Countdown/Text",
            "reklamNesneleri": f"{room}/IncomeSign/Offer", "zamanNesneleri": f"{room}/IncomeSign/Countdown",
            "bx": f"{room}/IncomeSign"}],
            "children": [
                {"name": "Offer", "active": False, "position": [0, 0.36, -0.03], "children": [
                    {"name": "Text", "components": [{"type": "WorldText", "text": "<color=yellow>INCOME x2</color>",
                                                      "size": 0.11, "color": "#ffffff", "bold": True}]}]},
                {"name": "Countdown", "active": False, "position": [0, 0.42, -0.03], "children": [
                    {"name": "Text", "components": [{"type": "WorldText", "text": "", "size": 0.09,
                                                      "color": "#ffffff", "bold": True}]}]}]})
        # Guests walk to a point just inside the door: the room object's origin lies in its front wall.
        out.append({"patch": room, "children": [{"name": "GuestPoint", "position": [-1.3, 0, 1.4]}]})
    out[0] = {"patch": "HUD", "components": []}
    return out[1:]


# Pivots of the limbs the walk and pay clips turn: hips and shoulders.
LIMBS = {"legL": (-0.1, 0.8), "legR": (0.1, 0.8), "armL": (-0.27, 1.38), "armR": (0.27, 1.38)}


def limb_of(part):
    x, y = part["position"][0], part["position"][1]
    if abs(abs(x) - 0.1) < 0.01 and abs(y - 0.4) < 0.01:
        return "legL" if x < 0 else "legR"
    if abs(abs(x) - 0.27) < 0.01 and y < 1.3:
        return "armL" if x < 0 else "armR"
    return "body"


def jointed(variant):
    """A body variant of the guest template split into a body and four limbs hanging from their pivots."""
    groups = {"body": [], "legL": [], "legR": [], "armL": [], "armR": []}
    for part in variant["mesh"]["parts"]:
        groups[limb_of(part)].append(part)
    children = [{"name": "body", "mesh": {"shape": "parts", "parts": groups["body"]}, "layer": 10}]
    for name, (px, py) in LIMBS.items():
        parts = []
        for part in groups[name]:
            q = dict(part)
            q["position"] = [part["position"][0] - px, part["position"][1] - py, part["position"][2]]
            parts.append(q)
        children.append({"name": name, "position": [px, py, 0], "layer": 10,
                         "mesh": {"shape": "parts", "parts": parts}})
    return {"name": variant["name"], "layer": 10, "children": children,
            "components": [{"type": "Animator", "controller": "animators/guest.json"}]}


def guest_prefab():
    with open("data/prefabs/guest.json") as f:
        base = json.load(f)["prefab"]
    body = next(c for c in base["children"] if c["name"] == "Body")
    groups = {g["name"]: g for g in body["children"]}
    rest = [c for c in base["children"] if c["name"] != "Body"]
    root = {k: v for k, v in base.items() if k != "children"}
    root["children"] = [{"name": "Body", "children": [
        {"name": "Man", "children": [jointed(v) for v in groups["Man"]["children"]]},
        {"name": "Woman", "children": [jointed(v) for v in groups["Woman"]["children"]]}]}] + rest
    root["components"] = base["components"] + [{
        "type": "musteri", "stoppingDistance": 0.5,
        "allMusteriMan": [f"Body/Man/{v['name']}" for v in groups["Man"]["children"]],
        "allMusteriWomen": [f"Body/Woman/{v['name']}" for v in groups["Woman"]["children"]],
        "man": "Body/Man", "women": "Body/Woman", "isim_txt": "NameLabel",
        "allkrediCardOBJ": ["Card"], "allParaOBJ": ["Money"]}]
    return {"prefab": root}


def main():
    # A camera point for looking at guests walking into the first rooms.
    cam = {"name": "cam_guests", "position": [-4.4, 2.2, 12.35], "rotation": [12, -62, 0]}
    scene = {"objects": [logic(), guest_ui(), cam], "patches": patches()}
    with open("data/scenes/game/guests.json", "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    guest = guest_prefab()
    with open("data/prefabs/guest_agent.json", "w") as f:
        json.dump(guest, f, indent=1)
        f.write("\n")
    path_in = [[-38, 0, -9.5], [-20, 0, -9.5], [-4, 0, -9.5], [0, 0, -9.5]]
    path_out = [[0, 0, -9.5], [20, 0, -9.5], [45, 0, -9.5]]
    taxis = {"prefabs": {
        "TaxiArriving": {"name": "TaxiArriving", "prefab": "prefabs/vehicles.json#TaxiArriving", "components": [
            {"type": "PathMover", "points": path_in, "duration": 5.0, "orientToPath": True, "lookAhead": 0.02},
            {"type": "AudioSource", "clip": "engine", "volume": 0.35, "loop": True, "playOnAwake": True},
            {"type": "Taxi", "geriDonusTaxiPrefab": "prefabs/taxi_agent.json#TaxiLeaving", "pt": ".",
             "aracSesi": "."}]},
        "TaxiLeaving": {"name": "TaxiLeaving", "prefab": "prefabs/vehicles.json#TaxiLeaving", "components": [
            {"type": "PathMover", "points": path_out, "duration": 4.0, "orientToPath": True, "lookAhead": 0.02,
             "destroyAtEnd": True},
            {"type": "AudioSource", "clip": "engine", "volume": 0.35, "loop": True, "playOnAwake": True}]}}}
    with open("data/prefabs/taxi_agent.json", "w") as f:
        json.dump(taxis, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
