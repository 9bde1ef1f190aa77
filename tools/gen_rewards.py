#!/usr/bin/env python3
"""Writes the reward panels: the two free item panels, the ad gift panel, the gift button with its
countdown, and the money reward panels of the reward objects. Run from the repository root; commit its
output."""
import json

from gen_guests import at, button, call, fill, image, label, rect, text

POPUPS = "RewardsUI"  # pop-up panels, above the HUD and the other screens
CONTEXT = "RewardsHUD"  # the gift button and the panels shown while a reward object is looked at
HUD = "HUD"  # the object that carries UIKontrol

DARK = "#17202bff"
CARD = "#f3f5f9"
GREEN = "#2e9d4f"
PURPLE = "#7b1fa2"
GOLD = "#ffc800"
# Items per panel: the length of each reward's list in DataController_rewards.cpp.
ITEMS = {1: 7, 2: 2, 3: 2}


def star(name, pos, size, color, rot=0):
    o = at(name, pos, (size, size), comps=[{"type": "Image", "color": color, "raycastTarget": False},
                                            {"type": "ShapeIcon", "shape": "star", "size": 96}])
    if rot:
        o["rotation"] = [0, 0, rot]
    return o


def ribbon(w, y, title, color, dark, right_star=True):
    """A title band wider than its panel, with folded ends and stars."""
    ends = [at("End" + side, (x * (w / 2 + 10), -18), (80, 90), comps=[image(dark, 80, 90, "rect", raycast=False)])
            for side, x in (("L", -1), ("R", 1))]
    return at("Ribbon", (0, y), (w + 40, 120), children=ends + [
        at("Band", (0, 0), (w + 40, 120), comps=[image(color, w + 40, 120, "rect", raycast=False)]),
        star("StarL", (-(w / 2) + 40, 0), 54, "#ffffffcc", -12)] + (
        [star("StarR", (w / 2 - 40, 0), 54, "#ffffffcc", 12)] if right_star else []) + [
        label("Title", (0, 4), (w - 120, 100), title, 58, "#ffffff", bold=True)])


def card(k, w, h, panel_path):
    path = f"{panel_path}/Cards/Card_{k}"
    pic = w - 60
    name = dict(text("", 26 if w < 260 else 30, "#263238", bold=True), horizontalOverflow="Wrap",
                resizeTextForBestFit=True, resizeTextMinSize=18)
    return path, at(f"Card_{k}", (0, 0), (w, h), comps=[image(CARD, w, h, raycast=False)], children=[
        at("Glow", (0, h / 2 - pic / 2 - 22), (pic + 24, pic + 24),
           comps=[image("#ffe9a8", pic + 24, pic + 24, "circle", raycast=False)]),
        at("Picture", (0, h / 2 - pic / 2 - 22), (pic, pic),
           comps=[{"type": "Image", "color": "#ffffff", "preserveAspect": True, "raycastTarget": False}]),
        at("Name", (0, -h / 2 + 40), (w - 20, 66), comps=[name])])


def cards(panel_path, reward, w, h, columns, gap, y):
    n = ITEMS[reward]
    rows = [list(range(i, min(i + columns, n))) for i in range(0, n, columns)]
    children, paths = [], []
    for r, row in enumerate(rows):
        for c, k in enumerate(row):
            path, o = card(k, w, h, panel_path)
            x = (c - (len(row) - 1) / 2) * (w + gap)
            o["components"][0]["anchoredPosition"] = [x, y - r * (h + gap)]
            children.append(o)
            paths.append(path)
    comp = {"type": "RewardItemCards", "rewardNo": reward, "cards": paths,
            "pictures": [p + "/Picture" for p in paths], "names": [p + "/Name" for p in paths]}
    return comp, at("Cards", (0, 0), (10, 10), children=children)


def item_panel(name, reward, title, body, size, card_size, columns, claim):
    w, h = size
    path = f"{POPUPS}/{name}"
    comp, grid = cards(path, reward, card_size[0], card_size[1], columns, 22, claim["cards_y"])
    # The dimmed screen behind keeps the pop-up modal: nothing behind it takes a touch.
    dim = at("Dim", (0, 0), (6000, 6000), comps=[image("#0a0f1699", 6000, 6000, "rect")])
    children = [dim, ribbon(w, h / 2 - 10, title, claim["ribbon"], claim["ribbon_dark"], "extra" not in claim),
                label("Body", (0, h / 2 - 112), (w - 80, 56), body, 32, "#cfd8dc"), grid,
                (ad_button("ClaimBTN", (0, -h / 2 + 84), (460, 120), claim["calls"], 48) if claim.get("ad") else
                 button("ClaimBTN", (0, -h / 2 + 84), (460, 120), claim["color"], claim["caption"], claim["calls"], 54))]
    children += claim.get("extra", [])
    o = at(name, (0, 0), size, active=False, comps=[image(DARK, w, h), comp], children=children)
    o["scale"] = [0.5, 0.5, 0.5]
    return o


def first_gift():
    return item_panel("odulEsyaPNL", 1, "WELCOME GIFT", "Seven pieces of furniture for your hotel, on the house!",
                      (1180, 880), (230, 262), 4, {
                          "cards_y": 140, "ribbon": "#ff9800", "ribbon_dark": "#c66900", "color": GREEN,
                          "caption": "CLAIM", "calls": [call(HUD, "UIKontrol.OdulEsyaPNLClaimBTN", 1)]})


def second_gift():
    return item_panel("odulEsyaPNL2", 2, "NEW ROOM GIFT", "A bed and a toilet for your new room!", (820, 680),
                      (280, 300), 2, {
                          "cards_y": 30, "ribbon": "#ff9800", "ribbon_dark": "#c66900", "color": GREEN,
                          "caption": "CLAIM", "calls": [call(HUD, "UIKontrol.OdulEsyaPNL2ClaimBTN", 2)]})


def ad_gift():
    w, h = 820, 680
    close = at("CloseBTN", (w / 2 - 52, h / 2 - 10), (104, 104), comps=[
        image("#ffffff", 104, 104, "circle"), {"type": "Button", "onClick": [call(HUD, "UIKontrol.OdulEsyaPNLReklamliKapat")]}],
        children=[at("Red", (0, 0), (88, 88), comps=[image("#e53935", 88, 88, "circle", raycast=False)]),
                  fill("Text", comps=[text("X", 48, bold=True)])])
    return item_panel("odulEsyaPNL_reklam", 3, "GIFT PACK", "Watch a short video and these are yours!", (820, 680),
                      (280, 300), 2, {
                          "cards_y": 30, "ribbon": "#8e24aa", "ribbon_dark": "#5c007a",
                          "ad": True, "calls": [call(HUD, "UIKontrol.OdulEsyaPNLReklamliClaimBTN")],
                          "extra": [close]})


def ad_button(name, pos, size, calls, fs):
    """The purple advertisement button: a play badge before its caption."""
    w, h = size
    return at(name, pos, size, comps=[image(PURPLE, w, h), {"type": "Button", "onClick": calls}], children=[
        at("Play", (-w / 2 + 62, 0), (64, 64), comps=[image("#ffffff", 64, 64, "circle", raycast=False)], children=[
            label("Arrow", (4, 0), (60, 60), "\u25b6", 32, PURPLE)]),
        label("Text", (34, 0), (w - 120, h), "WATCH AD", fs, bold=True)])


def gift_button():
    """Under the coin badge: a gift box with its countdown."""
    box = [
        at("Box", (0, 8), (96, 72), comps=[image("#ffb300", 96, 72, raycast=False)]),
        at("Lid", (0, 50), (112, 28), comps=[image("#ff8f00", 112, 28, raycast=False)]),
        at("RibbonV", (0, 22), (20, 100), comps=[image("#d81b60", 20, 100, "rect", raycast=False)]),
        at("BowL", (-20, 72), (40, 28), comps=[image("#d81b60", 40, 28, "circle", raycast=False)]),
        at("BowR", (20, 72), (40, 28), comps=[image("#d81b60", 40, 28, "circle", raycast=False)]),
    ]
    timer = at("Timer", (0, -70), (150, 48), comps=[image("#000000b0", 150, 48, raycast=False)], children=[
        fill("hediyeReklamBTN_saniye_txt", comps=[text("02:59", 32, "#ffffff", bold=True)])])
    o = rect("hediyeReklamBTN", (0, 1), (0, 1), (110, -230), (170, 170), comps=[
        image(PURPLE, 170, 170), {"type": "Button", "onClick": [call(HUD, "UIKontrol.HediyeReklamBTN")]}],
        children=box + [timer])
    o["scale"] = [0, 0, 0]
    return o


def money_panel(name, title, color, claim, amount, next_label):
    """Low on the screen, so the reward object at the view centre stays in sight."""
    w, h = 680, 360
    children = [
        at("Header", (0, h / 2 - 40), (w, 80), comps=[image(color, w, 80, raycast=False)], children=[
            label("Title", (0, 0), (w - 40, 70), title, 44, "#ffffff", bold=True)]),
        at("Coin", (-200, 30), (96, 96), comps=[image(GOLD, 96, 96, "circle", raycast=False)], children=[
            label("Sign", (0, 2), (90, 90), "$", 62, "#b07800", bold=True)]),
        amount,
    ]
    if next_label:
        children.append(next_label)
    children.append(claim)
    o = rect(name, (0.5, 0), (0.5, 0), (0, 250), (w, h), comps=[image(DARK, w, h)], children=children)
    o["scale"] = [0, 0, 0]
    return o


def ad_money():
    amount = label("reklamParaPNL_txt", (40, 40), (320, 100), "$150", 80, GOLD, bold=True)
    nxt = label("reklamParaPNLGelecekteki_txt", (40, -22), (440, 44), "Next prize $175", 30, "#cfd8dc")
    claim = ad_button("ClaimBTN", (0, -110), (440, 104), [call(HUD, "UIKontrol.OdulPNLReklamliClaimBTN")], 46)
    return money_panel("odulPanelReklamli", "CASH BONUS", GREEN, claim, amount, nxt)


def free_money():
    amount = label("Amount", (40, 20), (320, 100), "$500", 80, GOLD, bold=True)
    claim = button("ClaimBTN", (0, -110), (440, 104), GREEN, "CLAIM", [call(HUD, "UIKontrol.OdulPNLBedavaClaimBTN")], 46)
    return money_panel("odulPanelBedava", "FREE CASH", "#ff9800", claim, amount, None)


def canvas(name, sort, children):
    return {"name": name, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": sort}],
        "children": children}


def main():
    # The gift button sits with the HUD; the pop-ups open over whatever the player is doing.
    objects = [canvas(CONTEXT, 11, [gift_button(), ad_money(), free_money()]),
               canvas(POPUPS, 41, [first_gift(), second_gift(), ad_gift()])]
    with open("data/scenes/game/rewards.json", "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
