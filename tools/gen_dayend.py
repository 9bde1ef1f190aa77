#!/usr/bin/env python3
"""Writes the day-end panels: the end-of-day report and the daily gift. Run from the repository root;
commit its output."""
import json

from gen_guests import at, button, call, fill, image, label, rect, text

ROOT = "DayEndUI"
R = ROOT + "/GunSonuPNL"
G = ROOT + "/GunSonuOdulPNL"
LINES = [("room_txt", "Rooms", "#7ee081"), ("pool_txt", "Pool", "#7ee081"), ("arcade_txt", "Arcade", "#7ee081"),
         ("gym_txt", "Gym", "#7ee081"), ("basketball_txt", "Basketball", "#7ee081"),
         ("volleyball_txt", "Volleyball", "#7ee081"), ("adr_txt", "Ads", "#7ee081"),
         ("gider_txt", "Expenses", "#ff8a80")]


def report():
    rows = []
    for k, (name, caption, color) in enumerate(LINES):
        y = 220 - k * 62
        rows.append(at(name + "Row", (0, y), (720, 56), comps=[image("#ffffff10" if k % 2 else "#ffffff1c", 720, 56,
                                                                        raycast=False)], children=[
            label("Caption", (-170, 0), (340, 56), caption, 32, "#cfd8dc", "MiddleLeft"),
            label(name, (170, 0), (340, 56), "+$0", 36, color, "MiddleRight", True)]))
    comp = {"type": "GunSonuPNL", **{n: f"{R}/Lines/{n}Row/{n}" for n, _, _ in LINES},
            "kar_txt": f"{R}/Profit/kar_txt"}
    return at("GunSonuPNL", (0, 0), (820, 860), active=False, comps=[image("#17202bff", 820, 860), comp], children=[
        at("Header", (0, 370), (820, 120), comps=[image("#ffc800", 820, 120, raycast=False)], children=[
            label("Title", (0, 0), (700, 90), "DAY REPORT", 56, "#17202b", bold=True)]),
        at("Lines", (0, 0), (820, 860), children=rows),
        at("Profit", (0, -290), (720, 90), comps=[image("#0f151dff", 720, 90, raycast=False)], children=[
            label("Caption", (-170, 0), (340, 80), "PROFIT", 40, "#ffc800", "MiddleLeft", True),
            label("kar_txt", (170, 0), (340, 80), "$0", 52, "#ffffff", "MiddleRight", True)]),
        button("KapatBTN", (0, -385), (340, 76), "#2e9d4f", "OK", [call(R, "GunSonuPNL.KapatBTN")], 40),
    ])


def gift():
    comp = {"type": "GunSonuOdulPNL", "baslik_txt": f"{G}/Header/baslik_txt", "hediyeGrafikYeri": f"{G}/Frame/Item"}
    return at("GunSonuOdulPNL", (0, 0), (700, 760), active=False, comps=[image("#17202bff", 700, 760), comp],
              children=[
                  at("Header", (0, 320), (700, 120), comps=[image("#ff9800", 700, 120, raycast=False)], children=[
                      label("baslik_txt", (0, 0), (640, 90), "DAY 2 GIFT", 56, "#ffffff", bold=True)]),
                  label("Body", (0, 210), (640, 60), "A new piece of furniture for your hotel!", 28, "#cfd8dc"),
                  # A light card with a warm disc behind the item, as the reward panels show theirs.
                  at("Frame", (0, 10), (340, 340), comps=[image("#f3f5f9", 340, 340, raycast=False)], children=[
                      at("Glow", (0, 0), (300, 300), comps=[image("#ffe9a8", 300, 300, "circle", raycast=False)]),
                      at("Item", (0, 0), (270, 270),
                         comps=[{"type": "Image", "color": "#ffffff", "preserveAspect": True,
                                 "raycastTarget": False}])]),
                  button("ClaimBTN", (0, -270), (400, 110), "#2e9d4f", "CLAIM", [call(G, "GunSonuOdulPNL.ClaimBTN")],
                         48),
              ])


def main():
    # Above the HUD and the guests' screens: these panels open over whatever the player is doing.
    ui = {"name": ROOT, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 40}],
        "children": [gift(), report()]}
    with open("data/scenes/game/dayend.json", "w") as f:
        json.dump({"objects": [ui]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
