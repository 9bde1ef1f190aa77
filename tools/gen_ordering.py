#!/usr/bin/env python3
"""Writes the ordering, delivery, bag and placement UI: data/scenes/game/ordering.json and the order-list
row data/prefabs/order_row.json. Product buttons follow data/catalog.json: one per item of a category,
named after the item it shows (categories list their items by required star level)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
DARK = "#1b2430f5"
CARD = "#26344a"
GOLD = "#ffd54a"
UI = "OrderUI"
PNL = "OrderPanels"  # full-screen panels, drawn above every HUD widget


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, size=(100, 100), shape="rounded", raycast=True):
    # Sprites stretch to their rect; their own size only has to be a legal texture size.
    im = {"type": "Image", "color": "#ffffff",
          "sprite": {"color": color, "size": [min(1024, v) for v in size], "shape": shape}}
    if not raycast:
        im["raycastTarget"] = False
    return im


def text(t, size=34, color="#ffffff", align="MiddleCenter", bold=False):
    d = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "horizontalOverflow": "Overflow"}
    if bold:
        d["bold"] = True
    return d


def node(name, comps, children=None, active=None, scale=None):
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    if scale is not None:
        o["scale"] = scale
    return o


def label(name, t, pos, size, fsize=30, color="#ffffff", align="MiddleCenter", bold=False, amin=(0.5, 0.5)):
    return node(name, [rect(amin, pos=pos, size=size), text(t, fsize, color, align, bold)])


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, pos, size, color, calls, amin=(0.5, 0.5), fsize=34, children=None, text_color="#ffffff"):
    kids = [label("Text", caption, (0, 0), size, fsize, text_color, bold=True)] if caption else []
    return node(name, [rect(amin, pos=pos, size=size), image(color, size), {"type": "Button", "onClick": calls}],
                kids + (children or []))


def product(i, item, list_path):
    path = "%s/%s" % (list_path, "UrunBTN_%d" % item["esyaID"])
    w, h = 300, 400
    kids = [
        node("Picture", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(150, 150)),
                         {"type": "Image", "color": "#ffffff", "preserveAspect": True}]),
        label("baslik_txt", "", (0, -182), (280, 40), 28, "#ffffff", bold=True, amin=(0.5, 1)),
        node("StarIcon", [rect((0, 1), pos=(40, -226), size=(34, 34)), {"type": "ShapeIcon", "shape": "star", "size": 34},
                          {"type": "Image", "color": GOLD, "raycastTarget": False}]),
        label("puan_txt", "", (90, -226), (80, 36), 28, GOLD, "MiddleLeft", amin=(0, 1)),
        button("CoinBTN", "", (-74, 84), (136, 64), "#2e7d32", [call(path, "UrunBTN.CoinBTN")], amin=(0.5, 0),
               children=[label("fiyat_txt", "", (0, 0), (130, 60), 30, "#ffffff", bold=True)]),
        button("EnergiBTN", "", (74, 84), (136, 64), "#1565c0", [call(path, "UrunBTN.EnergiBTN")], amin=(0.5, 0),
               children=[label("energiFiyat_txt", "", (0, 0), (130, 60), 30, "#ffffff", bold=True)]),
        button("ReklamBTN", "FREE (AD)", (0, 24), (284, 48), "#6a1b9a", [call(path, "UrunBTN.ReklamBTN")],
               amin=(0.5, 0), fsize=24),
        node("okGrafik", [rect(pos=(0, 40), size=(140, 140)),
                          {"type": "Image", "color": "#4caf50cc", "fillMethod": "Radial360", "fillAmount": 0,
                           "raycastTarget": False,
                           "sprite": {"color": "#ffffff", "size": [140, 140], "shape": "circle"}}],
             active=False),
        node("kilit", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)), image("#0d1218d9", (w, h))],
             [label("Locked", "LOCKED", (0, 40), (280, 50), 34, "#ffffff", bold=True),
              node("StarIcon", [rect(pos=(-30, -20), size=(50, 50)), {"type": "ShapeIcon", "shape": "star", "size": 50},
                                {"type": "Image", "color": GOLD, "raycastTarget": False}]),
              label("yildiz_txt", "", (24, -20), (60, 50), 40, GOLD, bold=True)], active=False),
    ]
    comp = {"type": "UrunBTN", "kilit": path + "/kilit", "urunGrafikYeri": path + "/Picture", "okGrafik": path + "/okGrafik",
            "baslik_txt": path + "/baslik_txt", "fiyat_txt": path + "/CoinBTN/fiyat_txt",
            "energiFiyat_txt": path + "/EnergiBTN/energiFiyat_txt", "puan_txt": path + "/puan_txt",
            "yildiz_txt": path + "/kilit/yildiz_txt"}
    return node("UrunBTN_%d" % item["esyaID"],
                [rect((0, 1), pivot=(0, 1), pos=(20 + i * (w + 20), -10), size=(w, h)), image(CARD, (w, h)), comp], kids)


def order_screen(catalog):
    items = catalog["items"]
    names = catalog["categoryNames"]
    base = PNL + "/siparisPNL/Window"
    menu = []
    lists = []
    for c, cat in enumerate(catalog["categories"]):
        menu.append(button("SolMenuBTN_%d" % c, names[c], (20, -20 - c * 104), (300, 92), "#ffffff",
                           [call("Ordering", "SiparisKontrol.SolMenuBTN", c)], amin=(0, 1), fsize=32))
        menu[-1]["components"][0]["pivot"] = [0, 1]
        ids = [i for lv in range(1, 6) for i in cat["allMenuUrunID"] if items[i]["gerekliOtelYildizSayisi"] == lv]
        lp = base + "/Products/Viewport/UrunListesi_%d" % c
        cards = [product(i, items[id_], lp) for i, id_ in enumerate(ids)]
        lists.append(node("UrunListesi_%d" % c, [rect((0, 1), pivot=(0, 1), size=(20 + len(ids) * 320, 420))], cards,
                          active=(c == 0)))
    window = node("Window", [rect(size=(1800, 960)), image("#1b2430", (1800, 960), "rect")], [
        label("Title", "ORDER FURNITURE", (0, -50), (900, 70), 54, GOLD, bold=True, amin=(0.5, 1)),
        button("CikisBTN", "X", (-60, -56), (84, 84), "#c62828", [call("Ordering", "SiparisKontrol.CikisBTN")],
               amin=(1, 1), fsize=44),
        node("LeftMenu", [rect((0, 1), pivot=(0, 1), pos=(20, -120), size=(340, 640))], menu),
        node("Products", [rect((0, 1), pivot=(0, 1), pos=(380, -120), size=(1400, 440)), image("#0f1620", (1400, 440), "rect"),
                          {"type": "ScrollView", "content": base + "/Products/Viewport/UrunListesi_0",
                           "viewport": base + "/Products/Viewport", "horizontal": True, "vertical": False,
                           "movementType": "Clamped"}],
             [node("Viewport", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)), {"type": "RectMask"}], lists)]),
        node("OrderTitle", [rect((0, 1), pivot=(0, 0.5), pos=(380, -600), size=(400, 50)),
                            text("YOUR ORDER", 36, GOLD, "MiddleLeft", True)]),
        node("OrderBox", [rect((0, 1), pivot=(0, 1), pos=(380, -640), size=(1080, 290)), image("#0f1620", (1080, 290), "rect"),
                          {"type": "ScrollView", "content": base + "/OrderBox/Viewport/siparisListesi",
                           "viewport": base + "/OrderBox/Viewport", "horizontal": False, "vertical": True,
                           "movementType": "Clamped"}],
             [node("Viewport", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)), {"type": "RectMask"}],
                   [node("siparisListesi", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0)),
                                            {"type": "VerticalLayoutGroup", "spacing": -20, "childControlHeight": False,
                                             "childControlWidth": False, "childForceExpandHeight": False,
                                             "childForceExpandWidth": False, "childAlignment": "UpperLeft"}])])]),
        button("SiparisiVerBTN", "ORDER", (-40, 40), (280, 120), "#2e7d32",
               [call("Ordering", "SiparisKontrol.SiparisiVerBTN")], amin=(1, 0), fsize=48),
    ])
    window["children"][-1]["components"][0]["pivot"] = [1, 0]
    return node("siparisPNL", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)), image("#00000099", (64, 64), "rect")],
                [window], active=False)


def short_panel(name, title, line, amount_name, ad=False):
    # The coins panel also offers the item for an advertisement; OK sits to its left then.
    ok_x = -150 if ad else 0
    kids = [
        label("Title", title, (0, -60), (760, 70), 50, GOLD, bold=True, amin=(0.5, 1)),
        label("Line", line, (0, 10), (760, 60), 34),
        label(amount_name, "0", (0, -60), (400, 70), 54, "#ffffff", bold=True),
        button("CloseBTN", "OK", (ok_x, 60), (260, 90), "#1565c0", [call("HUD", "UIKontrol.YetersizPanelleriKapat")],
               amin=(0.5, 0), fsize=40),
    ]
    if ad:
        kids.append(button("ReklamBTN", "WATCH AD", (150, 60), (260, 90), "#6a1b9a",
                           [call("HUD", "UIKontrol.YetersizBakiyeReklamBTN")], amin=(0.5, 0), fsize=36))
    return node(name, [rect(size=(820, 420)), image(DARK, (820, 420))], kids, active=False)


def order_row():
    return {"prefab": node("AlinacakUrun", [rect((0, 1), pivot=(0, 1), size=(1180, 300)), image(CARD, (1180, 300)),
                                            {"type": "AlinacakUrun", "baslik_txt": "baslik_txt", "yildiz_txt": "yildiz_txt",
                                             "resimYeri": "resimYeri"}], [
        node("resimYeri", [rect((0, 0.5), pos=(130, 0), size=(220, 220)),
                           {"type": "Image", "color": "#ffffff", "preserveAspect": True}]),
        node("baslik_txt", [rect((0, 0.5), pivot=(0, 0.5), pos=(270, 40), size=(520, 80)),
                            text("", 56, "#ffffff", "MiddleLeft", True)]),
        node("StarIcon", [rect((0, 0.5), pos=(310, -60), size=(60, 60)), {"type": "ShapeIcon", "shape": "star", "size": 60},
                          {"type": "Image", "color": GOLD, "raycastTarget": False}]),
        node("yildiz_txt", [rect((0, 0.5), pivot=(0, 0.5), pos=(350, -60), size=(200, 70)),
                            text("", 54, GOLD, "MiddleLeft")]),
        button("CancelBTN", "CANCEL", (-150, 0), (250, 130), "#c62828", [call(".", "AlinacakUrun.CancelBTN")],
               amin=(1, 0.5), fsize=44),
    ])}


def bag_panel():
    slots = []
    for i in range(12):
        x, y = i % 6, i // 6
        p = PNL + "/cantaPNL/Window/Viewport/icPNL/cantaBTN_%d" % i
        slots.append(node("cantaBTN_%d" % i, [rect((0, 1), pivot=(0, 1), pos=(20 + x * 220, -20 - y * 220), size=(200, 200)),
                                               image(CARD, (200, 200)), {"type": "Button", "onClick": [
                                                   call(p, "cantaBTN.ButonTiklamaOlayi")]}, {"type": "cantaBTN"}],
                          [node("Picture", [rect(size=(170, 170)), {"type": "Image", "color": "#ffffff",
                                                                    "preserveAspect": True, "raycastTarget": False}],
                                [label("Count", "", (0, -70), (160, 30), 24)])]))
    slot_paths = [PNL + "/cantaPNL/Window/Viewport/icPNL/cantaBTN_%d" % i for i in range(12)]
    window = node("Window", [rect(size=(1400, 700)), image("#1b2430", (1400, 700), "rect"),
                             {"type": "Canta", "allCantaBTN": slot_paths, "icPNL": PNL + "/cantaPNL/Window/Viewport/icPNL",
                              "uyari": PNL + "/cantaPNL/Window/uyari"}], [
        label("Title", "BAG", (0, -50), (600, 70), 54, GOLD, bold=True, amin=(0.5, 1)),
        button("CloseBTN", "X", (-60, -56), (84, 84), "#c62828", [call("HUD", "UIKontrol.CantayiKapat")], amin=(1, 1),
               fsize=44),
        node("Viewport", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -110), size=(1340, 460)), {"type": "RectMask"}],
             [node("icPNL", [rect((0.5, 1), pivot=(0.5, 1), size=(1340, 460))], slots)]),
        node("uyari", [rect((0.5, 0), pos=(0, 70), size=(1200, 70)), {"type": "CanvasGroup", "alpha": 0}],
             [label("Text", "Go into one of your rooms to place items", (0, 0), (1200, 70), 38, "#ff8a80", bold=True)]),
    ])
    return node("cantaPNL", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)), image("#00000080", (64, 64), "rect")],
                [window], scale=[0, 0, 0])


def placement_controls():
    hidden = [0, 0, 0]
    return [
        button("YerlestirBTN", "PLACE", (-210, 125), (300, 130), "#2e7d32", [call("HUD", "UIKontrol.YerlestirBTN")],
               amin=(1, 0), fsize=50) | {"scale": hidden},
        button("YerlestirIPTALBTN", "CANCEL", (-210, 270), (300, 100), "#c62828",
               [call("HUD", "UIKontrol.YerlestirIPTALBTN")], amin=(1, 0), fsize=40) | {"scale": hidden},
        button("esyaAciBTN", "TURN", (-490, 125), (200, 130), "#1565c0", [call("HUD", "UIKontrol.EsyaAciBTN")],
               amin=(1, 0), fsize=44) | {"scale": hidden},
        node("aciSlider", [rect((0.5, 0), pos=(0, 70), size=(700, 60)), image("#0f1620cc", (700, 60)),
                           {"type": "Slider", "minValue": 0, "maxValue": 360, "wholeNumbers": True,
                            "fillRect": UI + "/aciSlider/Fill", "handleRect": UI + "/aciSlider/Handle",
                            "onValueChanged": [call("HUD", "UIKontrol.EsyaAciSlider")]}],
             [node("Fill", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)), image("#1565c0", (64, 60), raycast=False)]),
              node("Handle", [rect((0, 0.5), size=(60, 80)), image("#ffffff", (60, 80), "circle", raycast=False)])],
             scale=hidden),
        button("esyayiGeriAlBTN", "TAKE BACK", (0, -180), (360, 110), "#ef6c00", [call("HUD", "UIKontrol.EsyayiGeriAlBTN")],
               fsize=40) | {"scale": hidden},
        # Unload buttons for the arrived truck and its box. Targeting hides them with the other context
        # buttons; a tap on the truck or the box unloads it directly, so nothing shows them today.
        button("kamyonuBosaltBTN", "UNLOAD TRUCK", (0, -180), (420, 110), "#2e7d32",
               [call("HUD", "UIKontrol.KamyonuBosaltBTN")], fsize=40) | {"scale": hidden},
        button("kutuyuBosaltBTN", "OPEN BOX", (0, -180), (360, 110), "#2e7d32",
               [call("HUD", "UIKontrol.KutuyuBosaltBTNDown")], fsize=40) | {"scale": hidden},
        node("tuvaleteYerlestirInfo", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(900, 90)), image(DARK, (900, 90))],
             [label("Text", "Toilets go on the bathroom floor", (0, 0), (880, 80), 38, GOLD, bold=True)], scale=hidden),
        node("esyaUstuYerlestirInfo", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(900, 90)), image(DARK, (900, 90))],
             [label("Text", "Small items go on top of furniture", (0, 0), (880, 80), 38, GOLD, bold=True)], scale=hidden),
    ]


def room_panel():
    return node("OdaBilgisiPNL", [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)),
                                  {"type": "OdaBilgisiPNL", "yatakOk": UI + "/OdaBilgisiPNL/Slot/EsyaYok/Bed/yatakOk",
                                   "klozetOk": UI + "/OdaBilgisiPNL/Slot/EsyaYok/Toilet/klozetOk",
                                   "OdaBilgisiEsyaYokPNL": UI + "/OdaBilgisiPNL/Slot/EsyaYok",
                                   "OdaBilgisiEsyaTamPNL": UI + "/OdaBilgisiPNL/Slot/EsyaTam",
                                   "degerTam_txt": UI + "/OdaBilgisiPNL/Slot/EsyaTam/degerTam_txt"}], [
        node("Slot", [rect((1, 1), pivot=(1, 1), pos=(-165, -310), size=(660, 170)), {"type": "RectMask"}], [
        node("EsyaYok", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, 300), size=(660, 170)), image(DARK, (660, 170))], [
            label("Title", "THE ROOM NEEDS", (0, -34), (640, 50), 34, GOLD, bold=True, amin=(0.5, 1)),
            node("Bed", [rect(pos=(-150, -30), size=(260, 70))],
                 [label("Text", "Bed", (20, 0), (160, 60), 36), node("yatakOk", [rect(pos=(-90, 0), size=(56, 56)),
                                                                                  image("#4caf50", (56, 56), "circle")],
                                                                      [label("Tick", "OK", (0, 0), (56, 56), 22, bold=True)])]),
            node("Toilet", [rect(pos=(150, -30), size=(260, 70))],
                 [label("Text", "Toilet", (20, 0), (160, 60), 36), node("klozetOk", [rect(pos=(-90, 0), size=(56, 56)),
                                                                                       image("#4caf50", (56, 56), "circle")],
                                                                          [label("Tick", "OK", (0, 0), (56, 56), 22, bold=True)])]),
        ]),
        node("EsyaTam", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, 300), size=(660, 150)), image(DARK, (660, 150))], [
            label("Title", "DAILY PRICE", (0, -34), (640, 50), 34, GOLD, bold=True, amin=(0.5, 1)),
            node("degerTam_txt", [rect(pos=(0, -24), size=(600, 70)),
                                  text("", 56, "#ffffff", bold=True) | {"richText": True}]),
        ]),
    ])])


def scene(catalog):
    spots = [(-11 + 1.0 * i, 0, -7.2) for i in range(3)]
    boxes = [{"name": "EsyaKutusu_%d" % i, "prefab": "prefabs/box.json", "position": list(map(float, p)), "active": False}
             for i, p in enumerate(spots)]
    ordering = {"name": "Ordering", "components": [
        {"type": "SiparisKontrol", "kamyonetPrefab": "prefabs/vehicles.json#TruckArriving",
         "KamyonGelmeInfoPrefab": "prefabs/truck_bar.json", "paraKamyonuPrefab": "prefabs/rewards.json#MoneyTruck", "kamyonetSpawnPoint": "kamyonetSpawnPoint",
         "kamyonBarYeri": "Outside/Delivery/BarPlace", "alinacakUrunPrefab": "prefabs/order_row.json",
         "siparisListesi": PNL + "/siparisPNL/Window/OrderBox/Viewport/siparisListesi",
         "allMenuUrun": {"$file": "catalog.json", "$pointer": "/categories"},
         "allSolMenuBTN": [PNL + "/siparisPNL/Window/LeftMenu/SolMenuBTN_%d" % c for c in range(len(catalog["categories"]))],
         "allUrunListesi": [PNL + "/siparisPNL/Window/Products/Viewport/UrunListesi_%d" % c
                            for c in range(len(catalog["categories"]))],
         "scroolObj": PNL + "/siparisPNL/Window/Products", "panel": PNL + "/siparisPNL"},
        {"type": "EsyaKutulari", "allEsyaKutu": ["Ordering/EsyaKutusu_%d" % i for i in range(3)]}], "children": boxes}
    bag_button = button("BagBTN", "", (-80, 300), (150, 150), "#ef6c00", [call("HUD", "UIKontrol.CantaBTN")],
                        amin=(1, 0), children=[node("cantaGrafik", [rect(pos=(0, 10), size=(96, 80)),
                                                                    image("#6d4c41", (96, 80), raycast=False)],
                                                                   [node("Handle", [rect(pos=(0, 48), size=(50, 22)),
                                                                                    image("#4e342e", (50, 22),
                                                                                          raycast=False)])]),
                                               label("Text", "BAG", (0, -92), (150, 40), 30, bold=True)])
    # Acts only while the player looks at the order computer.
    pc_button = button("SiparisPCBTN", "ORDER", (-80, 470), (150, 110), "#1565c0", [call("Player", "Etkilesim.SiparisPCBTN")],
                       amin=(1, 0), fsize=34)
    ui = node(UI, [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)),
                   {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 20}],
              [room_panel(), bag_button, pc_button] + placement_controls())
    panels = node(PNL, [rect(amin=(0, 0), amax=(1, 1), size=(0, 0)),
                        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortOrder": 22}],
                  [order_screen(catalog), bag_panel(),
                   short_panel("yetersizBakiyePNL", "NOT ENOUGH COINS", "You need", "yetersizBakiyeMiktar_txt", ad=True),
                   short_panel("yetersizEnergyPNL", "NOT ENOUGH ENERGY", "You need", "yetersizEnergyMiktar_txt")])
    return {"objects": [ordering, ui, panels]}


def write(rel, data):
    with open(os.path.join(ROOT, rel), "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")


def main():
    with open(os.path.join(ROOT, "catalog.json")) as f:
        catalog = json.load(f)
    write("scenes/game/ordering.json", scene(catalog))
    write("prefabs/order_row.json", order_row())


if __name__ == "__main__":
    main()
