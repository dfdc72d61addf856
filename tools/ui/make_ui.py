#!/usr/bin/env python3
"""Writes the game's interface templates and the preview scenes as JSON.

The interface is laid out here in a few lines per widget; the JSON files it writes are the
content the game loads (assets/templates/ui/*.json; the loading scene scenes/Loading.json places LoadingScreen.json). Edit this
file and run it from the repository root:  python3 tools/ui/make_ui.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

CYAN, NAVY, GLASS, BORDER = "#27e0ff", "#0b1026", "#111827d9", "#ffffff40"
GREY, GOLD, PINK, RED, GREEN = "#4b5563", "#fbbf24", "#ff3d7f", "#ef4444", "#22c55e"


def rt(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(l=0, b=0, r=0, t=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}


def node(name, rect, *comps, children=(), active=True):
    o = {"name": name, "components": [rect] + [c for c in comps if c]}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(color="#ffffff", sprite=None, radius=0, border=0, ray=True, filled=None, aspect=True):
    """filled: (fill method, origin, amount) for a filled image (method 0 horizontal, 2 radial)."""
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
        c["preserveAspect"] = aspect
    if filled:
        c.update({"imageType": 1, "fillMethod": filled[0], "fillOrigin": filled[1], "fillAmount": filled[2]})
    if radius:
        c["cornerRadius"] = radius
    if border:
        c["borderWidth"] = border
        c["borderColor"] = BORDER
    if not ray:
        c["raycastTarget"] = False
    return c


def text(s, size=40, color="#ffffff", align=1, valign=1, bold=False, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": valign, "bold": bold}
    c.update(kw)
    return c


def label(name, s, rect=None, **kw):
    return node(name, rect or stretch(), text(s, **kw))


def glass(name, rect, *comps, children=()):
    return node(name, rect, image(GLASS, radius=24, border=1), *comps, children=children)


def button(name, rect, caption, color=CYAN, text_color=NAVY, size=44, active=True, extra=()):
    return node(name, rect, image(color, radius=24), {"type": "Button"},
                children=[label("Label", caption, size=size, color=text_color, bold=True)] + list(extra),
                active=active)


def dim(alpha="cc"):
    return node("Dim", stretch(), image(NAVY + alpha))


def group(alpha=1):
    return {"type": "CanvasGroup", "alpha": alpha}


def pulse(prop="scale", lo=1.0, hi=1.08, period=1.2, path=""):
    if prop == "alpha":
        a, b = [lo, 0, 0, 0], [hi, 0, 0, 0]
    else:
        a, b = [lo, lo, 1, 0], [hi, hi, 1, 0]
    return {"type": "Animator", "clips": [{"name": "Pulse", "loop": True, "tracks": [
        {"path": path, "property": prop, "keys": [
            {"time": 0, "value": a, "ease": "Linear"},
            {"time": period / 2, "value": b, "ease": "InOutQuad"},
            {"time": period, "value": a, "ease": "InOutQuad"}]}]}]}


def spin(period=1.0):
    return {"type": "Animator", "clips": [{"name": "Spin", "loop": True, "tracks": [
        {"path": "", "property": "rotation", "keys": [
            {"time": 0, "value": [0, 0, 0, 0], "ease": "Linear"},
            {"time": period, "value": [-360, 0, 0, 0], "ease": "Linear"}]}]}]}


def slider(name, rect, value=1.0, color=CYAN, path=""):
    return node(name, rect, image("#374151", radius=14),
                {"type": "Slider", "fillRect": f"{path}/{name}/FillArea/Fill:RectTransform",
                 "handleRect": f"{path}/{name}/HandleArea/Handle:RectTransform", "value": value},
                children=[
                    node("FillArea", stretch(), children=[node("Fill", stretch(), image(color, radius=14, ray=False))]),
                    node("HandleArea", stretch(), children=[node("Handle", rt(size=(56, 56)), image("#ffffff", radius=28))])])


# --- home screen --------------------------------------------------------------------------------

def counter(name, rect, s):
    return glass(name, rect, children=[label("Label", s, stretch(24, 0, 24, 0), size=44, bold=True, align=2)])


def home():
    top = node("TopBar", rt((0, 1), (1, 1), (0.5, 1), (0, -40), (0, 110)), {"type": "FlyPanel", "outOffset": [0, 300]},
               children=[counter("Coins", rt((0, 0.5), pivot=(0, 0.5), pos=(40, 0), size=(300, 100)), "0<sprite=0>"),
                         counter("Gems", rt((1, 0.5), pivot=(1, 0.5), pos=(-40, 0), size=(260, 100)), "0<sprite=1>")])
    title = node("Title", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -230), size=(900, 520)),
                 {"type": "FlyPanel", "outOffset": [0, 900], "delay": 0.05},
                 children=[node("Logo", rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(520, 390)),
                                image(sprite="sprites/ui/logo.svg", ray=False)),
                           label("Name", "STARWARDEN", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(900, 110)),
                                 size=96, bold=True, shadow=True),
                           node("Level", rt((0.5, 0), pivot=(0.5, 0.5), pos=(0, 10), size=(420, 64)),
                                {"type": "LevelIndexLabel", "text": "@Home/Title/Level:Text"},
                                text("LEVEL 1", size=38, color=CYAN, bold=True))])
    # Between the title and the ship resting at y -3.2 (world), over the touch-to-play zone.
    tap = node("TapToPlay", rt(pos=(0, -120), size=(700, 230)),
               {"type": "FlyPanel", "outOffset": [0, -900], "delay": 0.05},
               children=[node("Hand", rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(130, 130)),
                              image(sprite="sprites/ui/touch_hand.svg", ray=False), pulse(hi=1.12, period=1.0)),
                         node("Caption", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(700, 80)),
                              text("TAP TO PLAY", size=56, bold=True, shadow=True), pulse("alpha", 1.0, 0.45, 1.6))])
    bottom = node("BottomBar", rt((0, 0), (1, 0), (0.5, 0), (0, 60), (0, 140)), {"type": "FlyPanel", "outOffset": [0, -400]},
                  children=[node("Settings", rt((0, 0.5), pivot=(0, 0.5), pos=(48, 0), size=(130, 130)),
                                 image(sprite="sprites/ui/icon_settings.svg"), {"type": "Button"})])
    return node("Home", stretch(), group(), children=[top, title, tap, bottom])


# --- level HUD ----------------------------------------------------------------------------------

def bar(name, rect, fill_sprite, comps=(), children=()):
    return node(name, rect, *comps, image("#0b1026b3", radius=18, border=1, ray=False),
                children=[node("Fill", stretch(6, 6, 6, 6),
                               image("#ffffff", sprite=fill_sprite, aspect=False, ray=False, filled=(0, 0, 1)))]
                + list(children))


def hud():
    health = node("Health", rt((0, 1), pivot=(0, 1), pos=(36, -40), size=(390, 96)),
                  {"type": "HealthBarController", "bar": "@HUD/Health"},
                  {"type": "ShieldController", "icon": "@HUD/Health/Shield"},
                  children=[node("Heart", rt((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(76, 76)),
                                 image(sprite="sprites/ui/icon_heart.svg", ray=False)),
                            bar("Bar", rt((0, 0.5), pivot=(0, 0.5), pos=(86, 0), size=(290, 44)), "sprites/ui/bar_fill_green.svg",
                                comps=[{"type": "HealthBarInnerController", "fill": "@HUD/Health/Bar/Fill:Image"}],
                                children=[node("Value", stretch(), {"type": "PlayerHealthTextController",
                                                                      "text": "@HUD/Health/Bar/Value:Text"},
                                               text("", size=28, bold=True, shadow=True))]),
                            node("Shield", rt((0, 0.5), pivot=(0, 0.5), pos=(200, -70), size=(56, 56)),
                                 image(sprite="sprites/ui/icon_shield.svg", ray=False), pulse(hi=1.15, period=0.8),
                                 active=False),
                            node("Respawn", rt((0, 0.5), pivot=(0, 0.5), pos=(86, -70), size=(200, 50)),
                                 {"type": "RespawnCountController", "text": "@HUD/Health/Respawn/Count:Text"},
                                 children=[node("Ship", rt((0, 0.5), pivot=(0, 0.5), size=(44, 44)),
                                                image(sprite="sprites/player.svg", ray=False)),
                                           node("Count", rt((0, 0.5), pivot=(0, 0.5), pos=(52, 0), size=(140, 50)),
                                                text("x1", size=34, bold=True, align=0))])])
    score = node("Score", rt((0.5, 1), pivot=(0.5, 1), pos=(40, -40), size=(220, 96)),
                 {"type": "ScoreController", "text": "@HUD/Score/Value:Text"},
                 children=[node("Coin", rt((0, 0.5), pivot=(0, 0.5), size=(56, 56)),
                                image(sprite="sprites/ui/icon_coin.svg", ray=False)),
                           node("Value", stretch(64, 0, 0, 0), text("0", size=56, bold=True, shadow=True, align=0)),
                           node("Level", rt((0, 0), pivot=(0, 1), pos=(0, -4), size=(220, 44)),
                                {"type": "LevelIndexLabel", "text": "@HUD/Score/Level:Text"},
                                text("LEVEL 1", size=30, color=CYAN, bold=True, align=0))])
    gems = glass("Gems", rt((1, 1), pivot=(1, 1), pos=(-36, -40), size=(230, 84)),
                 {"type": "DiamondController", "text": "@HUD/Gems/Count:Text", "gemTemplate": "templates/pickups/Gem.json"},
                 children=[node("Icon", rt((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(60, 60)),
                                image(sprite="sprites/ui/icon_gem.svg", ray=False)),
                           node("Count", stretch(20, 0, 84, 0), text("0", size=44, bold=True, align=2))])
    pause = node("Pause", rt((1, 1), pivot=(1, 1), pos=(-36, -150), size=(110, 110)),
                 image(sprite="sprites/ui/icon_pause.svg"), {"type": "Button"})
    boss = node("BossBar", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -290), size=(820, 80)),
                {"type": "BossHealthBarController", "bar": "@HUD/BossBar/Frame", "fill": "@HUD/BossBar/Frame/Bar/Fill:Image"},
                children=[node("Frame", stretch(), children=[
                    label("Name", "BOSS", rt((0.5, 1), pivot=(0.5, 1), size=(820, 40)), size=30, color=PINK, bold=True),
                    bar("Bar", rt((0.5, 0), pivot=(0.5, 0), size=(820, 36)), "sprites/ui/bar_fill_red.svg")])])
    banner = node("LevelLabel", rt(pos=(0, 260), size=(1080, 200)),
                  {"type": "LevelLabelController", "text": "@HUD/LevelLabel/Banner/Text:Text", "banner": "@HUD/LevelLabel/Banner"},
                  children=[node("Banner", stretch(), children=[
                      node("Strip", rt((0, 0.5), (1, 0.5), size=(0, 150)), image("#111827b3", ray=False)),
                      node("Text", stretch(), text("AREA 1", size=84, bold=True, shadow=True, color=CYAN))])])
    warning = node("Warning", rt(pos=(0, 120), size=(700, 360)),
                   {"type": "warningController", "sign": "@HUD/Warning/Sign"},
                   children=[node("Sign", stretch(), pulse(hi=1.1, period=0.5), children=[
                       node("Icon", rt((0.5, 1), pivot=(0.5, 1), size=(220, 220)), image(sprite="sprites/ui/warning.svg", ray=False)),
                       node("Text", rt((0.5, 0), pivot=(0.5, 0), size=(700, 120)),
                            text("WARNING", size=96, bold=True, color="#ff2d2d", shadow=True))])])
    buttons = {"type": "ButtonController", "buttons": ["@HUD/Pause"], "pauseButton": "@HUD/Pause"}
    return node("HUD", stretch(), group(), buttons, children=[health, score, gems, pause, boss, banner, warning])


# --- level-end panels ---------------------------------------------------------------------------

def row(name, caption, y, value="0"):
    return node(name, rt((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(720, 70)), children=[
        label("Caption", caption, rt((0, 0.5), pivot=(0, 0.5), size=(420, 70)), size=40, align=0, color="#cbd5e1"),
        label("Value", value, rt((1, 0.5), pivot=(1, 0.5), size=(320, 70)), size=44, align=2, bold=True)])


def x3_badge(premium=False):
    if premium:
        return label("Badge", "x3", rt((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(100, 90)), size=52, bold=True,
                     color=NAVY)
    return node("Badge", rt((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(90, 90)),
                image(sprite="sprites/ui/icon_ad.svg", ray=False))


def x3_caption(s):
    return label("Caption", s, rt((0.5, 1), pivot=(0.5, 0), pos=(0, 8), size=(640, 48)), size=30, bold=True, color=GOLD)


def victory():
    card = glass("Card", rt(pos=(0, 60), size=(880, 1180)), children=[
        label("Title", "VICTORY", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(800, 120)), size=96, bold=True,
              color=GOLD, shadow=True),
        row("Score", "Coins collected", -200),
        row("LevelBonus", "Level bonus", -280, "+0"),
        row("WinBonus", "Win bonus", -360, "+0"),
        node("Rule", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -455), size=(720, 3)), image("#ffffff33", ray=False)),
        label("TotalCaption", "TOTAL", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -480), size=(720, 56)), size=36, color="#cbd5e1"),
        label("Total", "", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -535), size=(720, 170)), size=88, bold=True, color=GOLD,
              valign=0),
        button("X3", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 250), size=(640, 130)), "0<sprite=0>", GOLD, size=56,
               active=False, extra=[x3_badge(), x3_caption("WATCH AN AD TO TRIPLE IT")]),
        button("X3Premium", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 250), size=(640, 130)), "0<sprite=0>", GOLD, size=56,
               active=False, extra=[x3_badge(premium=True), x3_caption("PREMIUM: TRIPLE IT FOR FREE")]),
        label("OffersLeft", "3 left today", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 190), size=(640, 50)), size=30,
              color="#cbd5e1"),
        button("Next", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(460, 120)), "NEXT", CYAN, active=False)])
    reward = node("Reward", stretch(), active=False, children=[
        dim("99"),
        glass("Box", rt(size=(760, 620)), children=[
            label("Title", "TRIPLE REWARD", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(700, 100)), size=64, bold=True,
                  color=GOLD),
            label("Amount", "0<sprite=0>", rt(pos=(0, 20), size=(700, 160)), size=110, bold=True),
            button("Collect", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(460, 120)), "COLLECT", GREEN)])])
    return node("Victory", stretch(), group(), children=[dim(), card, reward], active=False)


def defeat():
    card = glass("Card", rt(pos=(0, 40), size=(860, 1040)), children=[
        label("Title", "SHIP DESTROYED", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(800, 110)), size=76, bold=True,
              color=PINK, shadow=True),
        label("Ask", "Continue from here?", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -180), size=(800, 60)), size=40,
              color="#cbd5e1"),
        node("Ring", rt(pos=(0, 80), size=(300, 300)), children=[
            node("Back", stretch(), image("#ffffff1f", sprite="sprites/ui/circle.svg", ray=False)),
            node("Fill", stretch(), image(CYAN, sprite="sprites/ui/circle.svg", ray=False, filled=(2, 2, 1))),
            node("Hole", stretch(22, 22, 22, 22), image("#111827", sprite="sprites/ui/circle.svg", ray=False)),
            label("Count", "5", size=140, bold=True)]),
        button("Revive", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 210), size=(600, 140)), "<sprite=2>  REVIVE", CYAN, size=56),
        button("Home", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 70), size=(420, 100)), "NO THANKS", GREY, "#ffffff", size=40)])
    return node("Defeat", stretch(), group(), children=[dim(), card], active=False)


def game_over():
    v = victory()
    p = "@GameOver/Victory/Card"
    return node("GameOver", stretch(),
                {"type": "GameOverPanelController", "victoryPanel": "@GameOver/Victory", "defeatPanel": "@GameOver/Defeat",
                 "reviveButton": "@GameOver/Defeat/Card/Revive", "homeButton": "@GameOver/Defeat/Card/Home",
                 "countdownText": "@GameOver/Defeat/Card/Ring/Count:Text",
                 "countdownRing": "@GameOver/Defeat/Card/Ring/Fill:Image",
                 "titleText": "@GameOver/Defeat/Card/Title:Text"},
                {"type": "GameOverScoreController",
                 "scoreText": p + "/Score/Value:Text", "levelBonusText": p + "/LevelBonus/Value:Text",
                 "winBonusText": p + "/WinBonus/Value:Text", "totalText": p + "/Total:Text",
                 "x3Button": p + "/X3", "x3PremiumButton": p + "/X3Premium", "nextButton": p + "/Next",
                 "rewardPanel": "@GameOver/Victory/Reward", "collectButton": "@GameOver/Victory/Reward/Box/Collect",
                 "x3Text": p + "/X3/Label:Text", "x3PremiumText": p + "/X3Premium/Label:Text",
                 "offersLeftText": p + "/OffersLeft:Text", "rewardText": "@GameOver/Victory/Reward/Box/Amount:Text"},
                children=[v, defeat()])


# --- settings, pause, exit, ads spinner ---------------------------------------------------------

def settings_window(path, in_game):
    w = path + "/Window/Card"
    def toggle(name, y):
        return node(name, rt((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(740, 100)), children=[
            label("Caption", name, rt((0, 0.5), pivot=(0, 0.5), size=(300, 100)), size=44, align=0, bold=True),
            button("Toggle", rt((1, 0.5), pivot=(1, 0.5), size=(200, 90)), "ON", CYAN, size=40)])
    card = glass("Card", rt(size=(860, 1220 if in_game else 1120)), children=[
        label("Title", "PAUSED" if in_game else "SETTINGS", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(800, 110)),
              size=76, bold=True),
        toggle("Music", -190),
        slider("MusicVolume", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -310), size=(740, 32)), path=w),
        toggle("Sound", -390),
        slider("SoundVolume", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -510), size=(740, 32)), path=w),
        label("Controls", "Controls", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -590), size=(740, 70)), size=44, align=0, bold=True),
        button("Follow", rt((0.5, 1), pivot=(1, 1), pos=(-10, -680), size=(360, 110)), "FOLLOW", CYAN, size=38),
        button("Drag", rt((0.5, 1), pivot=(0, 1), pos=(10, -680), size=(360, 110)), "DRAG", CYAN, size=38),
        label("Hint", "Follow: the ship goes to your finger.  Drag: it moves with your finger.",
              rt((0.5, 1), pivot=(0.5, 1), pos=(0, -800), size=(740, 90)), size=28, color="#94a3b8"),
        button("Close", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 170 if in_game else 60), size=(460, 120)),
               "RESUME" if in_game else "CLOSE", CYAN),
    ] + ([button("Home", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(460, 100)), "HOME", GREY, "#ffffff", size=40)]
         if in_game else []))
    window = node("Window", stretch(), children=[dim(), card], active=False)
    comp = {"type": "StartSettingPanel", "panel": path + "/Window",
            "musicToggle": w + "/Music/Toggle", "soundToggle": w + "/Sound/Toggle",
            "musicLabel": w + "/Music/Toggle/Label:Text", "soundLabel": w + "/Sound/Toggle/Label:Text",
            "musicSlider": w + "/MusicVolume:Slider", "soundSlider": w + "/SoundVolume:Slider",
            "control1Button": w + "/Follow", "control2Button": w + "/Drag", "closeButton": w + "/Close"}
    if in_game:
        comp["homeButton"] = w + "/Home"
    return comp, window


def settings():
    comp, window = settings_window("@Settings", False)
    return node("Settings", stretch(), comp, children=[window])


def pause():
    comp, window = settings_window("@Pause/InGameSettings", True)
    return node("Pause", stretch(), children=[node("InGameSettings", stretch(), comp, children=[window])], active=False)


def exit_confirm():
    return node("ExitConfirm", stretch(), active=False, children=[
        dim(),
        glass("Card", rt(size=(820, 520)), children=[
            label("Title", "Leave the game?", rt((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(760, 120)), size=64, bold=True),
            button("Yes", rt((0.5, 0), pivot=(1, 0), pos=(-15, 70), size=(320, 120)), "YES", GREY, "#ffffff"),
            button("No", rt((0.5, 0), pivot=(0, 0), pos=(15, 70), size=(320, 120)), "NO", CYAN)])])


def ads_spin():
    return node("AdsSpin", stretch(), {"type": "adsSpinLoading", "spinner": "@AdsSpin/Spinner"}, children=[
        node("Spinner", stretch(), active=False, children=[
            dim("b3"),
            node("Ring", rt(pos=(0, 40), size=(180, 180)), image(sprite="sprites/ui/spinner.svg", ray=False), spin(0.9)),
            label("Text", "Loading ad...", rt(pos=(0, -120), size=(700, 70)), size=40, color="#cbd5e1")])])


def low_health():
    return node("LowHealth", stretch(), {"type": "LowHealthEffect", "effect": "@LowHealth/Vignette"}, children=[
        node("Vignette", stretch(), image("#ffffff", sprite="sprites/fx/low_health.svg", aspect=False, ray=False),
             pulse("alpha", 1.0, 0.45, 0.9), active=False)])


def screen(name, comps, children, comment):
    o = node(name, stretch(), *comps, children=children)
    o["_comment"] = comment + " Written by tools/ui/make_ui.py."
    return o


def home_screen():
    ui = {"type": "UIController", "homeMenu": "@Home",
          "flyPanels": ["@Home/TopBar:FlyPanel", "@Home/Title:FlyPanel", "@Home/TapToPlay:FlyPanel", "@Home/BottomBar:FlyPanel"],
          "coinText": "@Home/TopBar/Coins/Label:Text", "gemText": "@Home/TopBar/Gems/Label:Text",
          "settingsButton": "@Home/BottomBar/Settings", "settingsPanel": "@Settings:StartSettingPanel",
          "pausePanel": "@Pause", "exitConfirmPanel": "@ExitConfirm",
          "pauseSettings": "@Pause/InGameSettings:StartSettingPanel",
          "exitYesButton": "@ExitConfirm/Card/Yes", "exitNoButton": "@ExitConfirm/Card/No"}
    return screen("HomeScreen", [ui], [home(), pause(), settings(), exit_confirm()],
                  "Home screen with its settings, the pause panel and the exit confirmation (UIController).")


def level_hud():
    return screen("LevelHud", [{"type": "LevelHudRoot"}], [low_health(), hud()],
                  "The level's widgets: health, shield, revives, score, gems, level, boss bar, banners, warning.")


def level_end_panels():
    return screen("LevelEndPanels", [], [game_over(), ads_spin()],
                  "Victory and defeat panels, the triple-reward offer and the advertisement spinner.")


def canvas(name, order, children):
    return node(name, rt(size=(1080, 1920)), {"type": "Canvas", "matchWidthOrHeight": 0, "sortingOrder": order},
                children=children)


def slot(name, template):
    return node(name, stretch(), {"type": "TemplateSlot", "template": template})


# --- loading scene ------------------------------------------------------------------------------

def loading_screen():
    c = "@"
    progress = node("Progress", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 260), size=(900, 420)), group(), children=[
        label("Tip", "<color=#27e0ff><b>TIP</b></color>  {0}", rt((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(900, 170)),
              size=38, color="#cbd5e1", valign=0),
        node("Bar", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 110), size=(820, 40)), image("#111827d9", radius=20, border=1),
             {"type": "Slider", "interactable": False, "transition": 0, "disabledAlpha": 1,
              "fillRect": c + "Progress/Bar/FillArea/Fill:RectTransform", "value": 0},
             children=[node("FillArea", stretch(4, 4, 4, 4), children=[
                 node("Fill", stretch(), image(CYAN, radius=16, ray=False))])]),
        label("Percent", "LOADING {0}%", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(820, 70)), size=40, bold=True)])
    logo = node("Logo", rt(pos=(0, 200), size=(900, 700)), group(), {
        "type": "Animator", "clips": [{"name": "Show", "tracks": [
            {"path": "", "property": "alpha", "keys": [{"time": 0, "value": [0, 0, 0, 0], "ease": "Linear"},
                                                       {"time": 0.6, "value": [1, 0, 0, 0], "ease": "Linear"}]},
            {"path": "", "property": "scale", "keys": [{"time": 0, "value": [0.8, 0.8, 1, 0], "ease": "Linear"},
                                                       {"time": 0.8, "value": [1, 1, 1, 0], "ease": "OutBack"}]}]}]},
        children=[node("Art", rt((0.5, 1), pivot=(0.5, 1), size=(640, 480)), image(sprite="sprites/ui/logo.svg", ray=False)),
                  label("Name", "STARWARDEN", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 80), size=(900, 120)), size=104, bold=True,
                        shadow=True),
                  label("Tagline", "HOLD THE LINE", rt((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(900, 60)), size=36,
                        color=CYAN, bold=True)])
    return screen("LoadingScreen", [{"type": "LoadingController", "loading": c + "Progress/Bar:Slider",
                                     "loadingText": c + "Progress/Percent:Text", "tipsText": c + "Progress/Tip:Text",
                                     "progressGroup": c + "Progress", "anim": c + "Logo", "logoTime": 3,
                                     "tipsAsset": "data/LoadingTips"}],
                  [progress, logo], "Loading screen: the logo for 3 s, then the load progress and a random tip.")


def preview_scene(show):
    camera = {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Transform", "position": [0, 0, -10]}, {"type": "Camera", "orthographicSize": 5.5, "backgroundColor": NAVY}]}
    background = {"name": "Background", "components": [
        {"type": "Transform"}, {"type": "ScrollingBackground", "topColor": "#0b1026", "bottomColor": "#1b1140", "speed": 0.4}]}
    ship = {"name": "Ship", "components": [{"type": "Transform", "position": [0, -3.2]},
                                           {"type": "SpriteRenderer", "sprite": "sprites/ship_0.svg", "sortingLayer": "Player"}]}
    return {"_comment": f"Developer preview of the interface ({show}); run with a scratch --data-dir. "
                        "Written by tools/ui/make_ui.py.",
            "objects": [camera, background, ship,
                        {"name": "GameEvents", "components": [{"type": "Transform"}, {"type": "GameEvents"}]},
                        {"name": "GameController", "components": [{"type": "Transform"}, {"type": "GameController"}]},
                        {"name": "EventSystem", "components": [{"type": "Transform"}, {"type": "EventSystem"}]},
                        canvas("HudCanvas", 0, [slot("Hud", "templates/ui/LevelHud.json")]),
                        canvas("HomeCanvas", 10, [slot("Home", "templates/ui/HomeScreen.json")]),
                        canvas("PanelCanvas", 20, [slot("Panels", "templates/ui/LevelEndPanels.json")]),
                        {"name": "Preview", "components": [{"type": "Transform"}, {"type": "UiPreview", "show": show}]}]}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("templates/ui/HomeScreen.json", home_screen())
    write("templates/ui/LevelHud.json", level_hud())
    write("templates/ui/LevelEndPanels.json", level_end_panels())
    write("templates/ui/LoadingScreen.json", loading_screen())
    for show in ("home", "hud", "victory", "defeat", "settings", "pause"):
        write(f"scenes/UiPreview{show.capitalize()}.json", preview_scene(show))
