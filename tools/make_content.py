#!/usr/bin/env python3
"""Writes the play content (play scene, loading scene, levels, ships, bullets, pickups, effects)
as JSON under assets/. Levels are long lists of placed enemies with paths; writing them from
this table keeps them consistent. Run from the repository root; the output is committed and may
be edited by hand afterwards (re-running overwrites it)."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def obj(name, components, children=None, tag=None, layer=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def tr(x=0, y=0, rot=0, scale=None):
    t = {"type": "Transform", "position": [x, y]}
    if rot:
        t["rotation"] = [0, 0, rot]
    if scale is not None:
        t["scale"] = [scale, scale, 1]
    return t


def sprite(path, layer="Default", order=0, color=None):
    s = {"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer, "sortingOrder": order}
    if color:
        s["color"] = color
    return s


# ---------------------------------------------------------------- effects and pickups

def effects():
    write("templates/fx/Explosion.json", obj("Explosion", [
        tr(),
        {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": True, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 26}], "startLifetime": 0.55, "startLifetimeRandomness": 0.4,
         "startSpeed": 3.2, "startSpeedRandomness": 0.6, "startSize": 0.22, "startSizeRandomness": 0.5,
         "startColor": "#8b5cf6", "startColor2": "#ffffff", "endSizeFactor": 0.2, "drag": 2.0,
         "sortingLayer": "Effect"},
        {"type": "DestroyAfter", "seconds": 1.0},
    ], children=[obj("Sparks", [
        tr(),
        {"type": "ParticleSystem", "duration": 0.4, "loop": False, "playOnAwake": True, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 10}], "startLifetime": 0.35, "startSpeed": 6, "startSpeedRandomness": 0.5,
         "startSize": 0.08, "startColor": "#ffd23f", "startColor2": "#ff8a00", "sortingLayer": "Effect",
         "sortingOrder": 1},
    ])]))
    write("templates/fx/ShipExplosion.json", obj("ShipExplosion", [
        tr(),
        {"type": "ParticleSystem", "duration": 0.8, "loop": False, "playOnAwake": True, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 40}], "startLifetime": 0.8, "startLifetimeRandomness": 0.4,
         "startSpeed": 3.5, "startSpeedRandomness": 0.6, "startSize": 0.28, "startSizeRandomness": 0.5,
         "startColor": "#27e0ff", "startColor2": "#ffffff", "endSizeFactor": 0.2, "drag": 1.5,
         "sortingLayer": "Effect"},
        {"type": "DestroyAfter", "seconds": 1.5},
    ]))
    write("templates/fx/HitFx.json", obj("HitFx", [
        tr(),
        {"type": "ParticleSystem", "duration": 0.2, "loop": False, "playOnAwake": True, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 5}], "startLifetime": 0.18, "startSpeed": 2.5, "startSpeedRandomness": 0.5,
         "startSize": 0.1, "startColor": "#ffffff", "startColor2": "#27e0ff", "sortingLayer": "Effect"},
        {"type": "DeactivateAfter", "seconds": 0.3},
    ], active=False))
    write("templates/fx/DamagePopup.json", obj("DamagePopup", [
        rt((0, 0), (0, 0), (0, 0), (260, 80)),
        {"type": "CanvasGroup", "alpha": 0.7, "interactable": False, "blocksRaycasts": False},
        {"type": "DamageTextPopup", "text": "@Label:Text", "canvasGroup": "@:CanvasGroup",
         "damageColors": ["#ffffff", "#ffd23f"]},
    ], children=[obj("Label", [rt((0, 0), (1, 1)), text("0", 44)])], active=False))
    write("templates/pickups/Coin.json", obj("Coin", [
        tr(), sprite("sprites/coin.svg", "Effect", 5), {"type": "CoinObject"},
    ]))
    write("templates/pickups/Gem.json", obj("Gem", [tr(), sprite("sprites/gem.svg", "Effect", 6)]))
    write("templates/pickups/Repair.json", obj("Repair", [
        tr(), sprite("sprites/repair.svg", "Effect", 4), {"type": "CircleCollider2D", "radius": 0.3},
        {"type": "DirectMoving", "speed": -1.2, "localSpace": False}, {"type": "RepairItem"},
    ], layer="PowerUp"))
    for i, (name, spr) in enumerate([("Planet1", "sprites/planet_1.svg"), ("Planet2", "sprites/planet_2.svg"),
                                     ("Planet3", "sprites/planet_3.svg")]):
        write(f"templates/planets/{name}.json", obj(name, [
            tr([-1.8, 1.6, 0.4][i], 10, scale=[1.6, 1.1, 2.0][i]),
            sprite(spr, "Background", 10, [1, 1, 1, 0.5]),
            {"type": "DirectMoving", "speed": -0.5, "localSpace": False},
            {"type": "planetPooling"},
        ]))


# ---------------------------------------------------------------- bullets

def trails(normal="#27e0ff", crit="#ffd23f"):
    return [
        obj("Trail", [tr(0, -0.1), {"type": "TrailRenderer", "time": 0.05, "startWidth": 0.07, "endWidth": 0,
                                      "startColor": normal, "endColor": normal[:7] + "00", "sortingLayer": "Bullet"}]),
        obj("CritTrail", [tr(0, -0.1), {"type": "TrailRenderer", "enabled": False, "time": 0.08, "startWidth": 0.12,
                                          "endWidth": 0, "startColor": crit, "endColor": crit[:7] + "00",
                                          "sortingLayer": "Bullet"}]),
    ]


def player_bullet(name, kind, extra=None, spr="sprites/bullet_player.svg", speed=14):
    c = {"type": kind, "Damage": 10, "trail": "@Trail:TrailRenderer", "critTrail": "@CritTrail:TrailRenderer",
         "LostHealthDamageRate": 0}
    c.update(extra or {})
    return obj(name, [
        tr(), sprite(spr, "Bullet", 1), {"type": "CircleCollider2D", "radius": 0.12},
        {"type": "DirectMoving", "speed": speed}, c,
    ], children=trails(), tag="Bullet", layer="PlayerBullet", active=False)


def bullets():
    write("templates/bullets/PlayerBullet.json", player_bullet("PlayerBullet", "BulletController"))
    write("templates/bullets/PlayerBulletRandom.json",
          player_bullet("PlayerBulletRandom", "RandomBulletController", {"DeltaAngle": 5}))
    write("templates/bullets/PlayerBulletHoming.json",
          player_bullet("PlayerBulletHoming", "bulletLanToaController", {"radius": 2.5}, speed=11))
    write("templates/bullets/EnemyBullet.json", obj("EnemyBullet", [
        tr(), sprite("sprites/bullet_enemy.svg", "Bullet", 2), {"type": "CircleCollider2D", "radius": 0.11},
        {"type": "DirectMoving", "speed": -3}, {"type": "BulletController", "Damage": 20},
        {"type": "DestroyWhenInactive"},
    ], tag="EnemyBullet", layer="EnemyBullet"))
    write("templates/bullets/EnemyBulletOrange.json", obj("EnemyBulletOrange", [
        tr(), sprite("sprites/bullet_enemy_orange.svg", "Bullet", 2), {"type": "CircleCollider2D", "radius": 0.11},
        {"type": "DirectMoving", "speed": -3}, {"type": "BulletController", "Damage": 25},
        {"type": "DestroyWhenInactive"},
    ], tag="EnemyBullet", layer="EnemyBullet"))


# ---------------------------------------------------------------- enemies and levels

ENEMY_KINDS = {
    # sprite, health, score, bullet, shot interval, gem chance
    "basic": ("sprites/enemy_basic.svg", 40, 10, "templates/bullets/EnemyBullet.json", (3, 6), 5),
    "basic2": ("sprites/enemy_basic_2.svg", 70, 15, "templates/bullets/EnemyBulletOrange.json", (2.5, 5), 8),
}


def enemy(name, kind, x, y, path=None, health_scale=1.0, sway=0.4):
    spr, health, score, bullet, (tmin, tmax), gem = ENEMY_KINDS[kind]
    comps = [
        tr(x, y),
        {"type": "CircleCollider2D", "radius": 0.42},
        {"type": "Enemy", "health": round(health * health_scale), "score": score,
         "destroyVFX": "templates/fx/Explosion.json", "bulletObject": bullet, "minTime": tmin, "maxTime": tmax,
         "speed": sway, "baseSpeed": -3, "minSpeedRatio": 0.6, "maxSpeedRatio": 1.1,
         "percentToSpawnDiamond": gem, "sprite": "@Sprite:Transform", "spriteRenderer": "@Sprite:SpriteRenderer"},
    ]
    if path:
        comps.append({"type": "PathAnimation", "path": path})
    return {"name": name, "tag": "Enemy", "layer": "Enemy", "components": comps,
            "children": [obj("Sprite", [tr(), sprite(spr, "Enemy")])]}


def fix_refs(node, prefix):
    """Enemy references are written relative to the enemy; make them relative to the file root."""
    for c in node.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, str) and v.startswith("@") and not v.startswith("@/"):
                c[k] = "@" + prefix + "/" + v[1:] if v[1:2] != ":" else "@" + prefix + v[1:]
    for ch in node.get("children", []):
        fix_refs(ch, prefix + "/" + ch["name"])


def entry_path(dx, dy, duration=1.8, delay=0.0):
    """From above the screen down into a formation slot (relative waypoints)."""
    return {"waypoints": [[dx * 0.5, dy * 0.6, 0], [dx, dy, 0]], "pathType": "CatmullRom", "duration": duration,
            "ease": "OutQuad", "delay": delay, "relative": True}


def row(prefix, kind, xs, y_slot, start_y=7.0, delay_step=0.15, health_scale=1.0, swirl=0.0):
    out = []
    for i, x in enumerate(xs):
        sx = x * 0.4 + swirl * (1 if i % 2 else -1)
        out.append(enemy(f"{prefix}{i}", kind, sx, start_y,
                         entry_path(x - sx, y_slot - start_y, delay=i * delay_step), health_scale))
    return out


def group_wave(name, members, active=False):
    return {"name": name, "active": active, "components": [tr(), {"type": "WaveController"}], "children": members}


def moving_group(name, kind, count, y_slot, health_scale=1.0, spacing=0.9, sweep=1.2):
    """A DoGroupPath: members ride along the group's own path (down, then a sideways sweep)."""
    members = []
    for i in range(count):
        x = (i - (count - 1) / 2) * spacing
        members.append(enemy(f"M{i}", kind, x, 0, None, health_scale, sway=0))
    start = 7.5
    path = {"waypoints": [[0, y_slot - start + 0.6, 0], [-sweep, y_slot - start, 0], [sweep, y_slot - start, 0],
                          [0, y_slot - start, 0]],
            "pathType": "CatmullRom", "duration": 7, "ease": "Linear", "relative": True}
    return {"name": name, "components": [tr(0, start), {"type": "DoGroupPath"}, {"type": "PathAnimation", "path": path}],
            "children": members}


def random_wave(name, options, difficulty):
    return {"name": name, "active": False,
            "components": [tr(), {"type": "RandomWave", "Difficulty": difficulty,
                                  "waves": ["@%s/%s" % ("{SUB}/" + name, o["name"]) for o in options]}],
            "children": [dict(o, active=False) for o in options]}


def sub_level(name, waves):
    return {"name": name, "components": [tr(), {"type": "SubLevelController"}], "children": waves}


def level(name, index, subs):
    root = {"name": name, "components": [tr(), {"type": "LevelController", "levelIndex": index}], "children": subs}
    # Resolve references now that every path is known.
    for s in subs:
        for w in s["children"]:
            for c in w["components"]:
                if c.get("type") == "RandomWave":
                    c["waves"] = [r.replace("{SUB}", s["name"]) for r in c["waves"]]
            fix_refs_wave(w, s["name"] + "/" + w["name"])
    return root


def fix_refs_wave(w, prefix):
    for ch in w.get("children", []):
        p = prefix + "/" + ch["name"]
        if any(c.get("type") == "Enemy" for c in ch["components"]):
            fix_refs(ch, p)
        else:
            fix_refs_wave(ch, p)


XS5 = [-2.2, -1.1, 0, 1.1, 2.2]
XS4 = [-1.65, -0.55, 0.55, 1.65]
XS3 = [-1.4, 0, 1.4]


def vee(prefix, kind, hs=1.0):
    slots = [(-2.0, 2.2), (-1.0, 2.8), (0, 3.4), (1.0, 2.8), (2.0, 2.2)]
    return [enemy(f"{prefix}{i}", kind, x * 0.3, 7.0, entry_path(x - x * 0.3, y - 7.0, delay=i * 0.12), hs)
            for i, (x, y) in enumerate(slots)]


def levels():
    tutorial = level("Tutorial", 0, [
        sub_level("Sub1", [
            group_wave("Wave1", row("E", "basic", XS3, 3.0, health_scale=0.6)),
            group_wave("Wave2", row("E", "basic", XS4, 2.6, health_scale=0.6)),
        ]),
    ])
    write("templates/levels/Tutorial.json", tutorial)

    l1 = level("Level1", 1, [
        sub_level("Sub1", [
            group_wave("Wave1", row("E", "basic", XS3, 3.0)),
            random_wave("Wave2", [group_wave("Line", row("E", "basic", XS5, 2.8)),
                                  group_wave("Vee", vee("E", "basic"))], 1),
            group_wave("Wave3", row("A", "basic", XS4, 3.4, swirl=1.0) + row("B", "basic", XS3, 2.4, start_y=7.8)),
        ]),
        sub_level("Sub2", [
            group_wave("Wave1", [moving_group("Group", "basic", 4, 3.0)]),
            group_wave("Wave2", row("A", "basic", XS4, 3.4) + row("B", "basic", XS3, 2.2, start_y=7.8)),
        ]),
    ])
    write("templates/levels/Level1.json", l1)

    l2 = level("Level2", 2, [
        sub_level("Sub1", [
            group_wave("Wave1", row("E", "basic", XS5, 3.0)),
            group_wave("Wave2", [moving_group("Group", "basic", 5, 3.2)]),
        ]),
        sub_level("Sub2", [
            random_wave("Wave1", [group_wave("Line", row("E", "basic2", XS4, 2.8)),
                                  group_wave("Vee", vee("E", "basic2"))], 1.5),
            group_wave("Wave2", row("A", "basic", XS5, 3.4) + row("B", "basic2", XS3, 2.2, start_y=7.8)),
        ]),
        sub_level("Sub3", [
            group_wave("Wave1", [moving_group("Group", "basic2", 4, 3.0, sweep=1.5)]),
        ]),
    ])
    write("templates/levels/Level2.json", l2)

    l3 = level("Level3", 3, [
        sub_level("Sub1", [
            group_wave("Wave1", row("E", "basic2", XS5, 3.0)),
            random_wave("Wave2", [group_wave("Line", row("E", "basic2", XS5, 2.8)),
                                  group_wave("Vee", vee("E", "basic2"))], 2.5),
        ]),
        sub_level("Sub2", [
            group_wave("Wave1", [moving_group("Group", "basic2", 5, 3.2, sweep=1.4)]),
            group_wave("Wave2", row("A", "basic2", XS4, 3.4) + row("B", "basic2", XS3, 2.2, start_y=7.8)),
        ]),
        sub_level("Sub3", [
            random_wave("Wave1", [group_wave("Double", row("A", "basic", XS5, 3.4) + row("B", "basic2", XS4, 2.4,
                                                                                         start_y=7.8)),
                                  group_wave("Groups", [moving_group("Group", "basic2", 4, 3.0)])], 2.5),
        ]),
    ])
    write("templates/levels/Level3.json", l3)

    write("data/LevelData.json", {
        "_comment": "Level templates in order (level 1 first) and the tutorial level.",
        "Levels": ["templates/levels/Level1.json", "templates/levels/Level2.json", "templates/levels/Level3.json"],
        "tutoLevel": "templates/levels/Tutorial.json",
    })


# ---------------------------------------------------------------- ships

SHIPS = [
    # name, sprite, bullet, multipliers (health, damage, fire speed), critical extension, volleys
    ("Falcon", "sprites/ship_0.svg", "templates/bullets/PlayerBullet.json", (1.0, 1.0, 1.0), 0, [
        [("C", 0, -0.12), ("C", 0, 0.12)],
        [("L", 0, 0), ("C", 0, 0), ("R", 0, 0)],
        [("L", 8, 0), ("C", 0, -0.12), ("C", 0, 0.12), ("R", -8, 0)],
        [("L", 14, 0), ("L", 5, 0), ("C", 0, 0), ("R", -5, 0), ("R", -14, 0)],
    ]),
    ("Viper", "sprites/ship_1.svg", "templates/bullets/PlayerBulletRandom.json", (0.9, 0.85, 1.25), 5, [
        [("C", 0, 0)],
        [("C", 0, -0.1), ("C", 0, 0.1)],
        [("L", 0, 0), ("C", 0, 0), ("R", 0, 0)],
        [("L", 6, 0), ("C", 0, -0.1), ("C", 0, 0.1), ("R", -6, 0)],
    ]),
    ("Hornet", "sprites/ship_2.svg", "templates/bullets/PlayerBulletHoming.json", (1.2, 1.1, 0.9), 10, [
        [("L", 20, 0), ("R", -20, 0)],
        [("L", 25, 0), ("C", 0, 0), ("R", -25, 0)],
        [("L", 35, 0), ("L", 15, 0), ("R", -15, 0), ("R", -35, 0)],
    ]),
]

GUN_OF = {"L": ("LeftGun", 0), "C": ("CentralGun", 1), "R": ("RightGun", 2)}


def ship(i):
    name, spr, bullet, (hm, dm, fm), crit, volleys = SHIPS[i]
    base = f"Ships/Ship{i}"
    levels_ = [{"bullets": [{"gunObj": f"@{base}/{GUN_OF[g][0]}", "rot": [0, 0, rot], "gun": GUN_OF[g][1],
                             "xOffset": xo} for g, rot, xo in v]} for v in volleys]
    muzzle = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.1, "rateOverTime": 0,
              "bursts": [{"time": 0, "count": 3}], "startLifetime": 0.08, "startSpeed": 2, "startSize": 0.12,
              "shape": 1, "angle": 20, "startColor": "#27e0ff", "startColor2": "#ffffff", "sortingLayer": "Effect"}
    guns = [obj("LeftGun", [tr(-0.32, 0.2), dict(muzzle)]),
            obj("CentralGun", [tr(0, 0.5), dict(muzzle)]),
            obj("RightGun", [tr(0.32, 0.2), dict(muzzle)])]
    shield = obj("Shield", [tr(), sprite("sprites/fx/shield.svg", "Effect", 3, [1, 1, 1, 0.7]),
                            {"type": "CircleCollider2D", "radius": 0.7}, {"type": "shieldController"}],
                 active=False)
    return {"name": f"Ship{i}", "tag": "Player", "layer": "Player", "active": i == 0, "components": [
        tr(0, -3.2),
        sprite(spr, "Player"),
        {"type": "CircleCollider2D", "radius": 0.34},
        {"type": "Player", "ID": i, "health": 300, "isShowDamagePopup": False, "destroyVFX": "templates/fx/ShipExplosion.json",
         "shield": f"@{base}/Shield", "playerCollider": f"@{base}:CircleCollider2D",
         "spriteRenderer": f"@{base}:SpriteRenderer",
         "healthMultipler": hm, "damageMultipler": dm, "fireSpeedMultiplier": fm, "criticalRateExtend": crit,
         "HealthMultiplerDelta": 0.05, "DamageMultiplerDelta": 0.05, "CoinGainDelta": 5},
        {"type": "PlayerMoving", "spriteHeight": 1.0},
        {"type": "PlayerShooting", "bulletTemplate": bullet, "bulletLevelInfos": levels_,
         "guns": {"leftGun": f"@{base}/LeftGun", "centralGun": f"@{base}/CentralGun", "rightGun": f"@{base}/RightGun"}},
        {"type": "WaveShipAttackDistance"},
    ], "children": guns + [shield]}


# ---------------------------------------------------------------- interface

def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(s, size=40, color="#ffffff", align=1, valign=1, bold=True, shadow=True):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
            "verticalAlignment": valign, "bold": bold, "shadow": shadow}


def image(color=None, spr=None, **kw):
    c = {"type": "Image", "raycastTarget": False}
    if color:
        c["color"] = color
    if spr:
        c["sprite"] = spr
    c.update(kw)
    return c


def hud():
    """The level's widgets; shown while a level runs."""
    top = [
        obj("HealthBar", [rt((0, 1), (0, 1), (40, -40), (340, 44), (0, 1)),
                          image("#111827d9", cornerRadius=22, borderWidth=1, borderColor="#ffffff40"),
                          {"type": "HealthBarController", "bar": "@HudCanvas/Hud/Top/HealthBar"}], children=[
            obj("Fill", [rt((0, 0), (1, 1), (0, 0), (-8, -8)),
                         image("#22c55e", "sprites/ui/bar_fill_green.svg", imageType=1, fillMethod=0, fillAmount=1),
                         {"type": "HealthBarInnerController", "fill": "@HudCanvas/Hud/Top/HealthBar/Fill:Image"}]),
            obj("Value", [rt((0, 0), (1, 1)), text("300", 28),
                          {"type": "PlayerHealthTextController", "text": "@HudCanvas/Hud/Top/HealthBar/Value:Text"}]),
        ]),
        obj("Lives", [rt((0, 1), (0, 1), (100, -96), (140, 48), (0, 1)), text("x1", 34, align=0),
                      {"type": "RespawnCountController", "text": "@HudCanvas/Hud/Top/Lives:Text"}]),
        obj("Heart", [rt((0, 1), (0, 1), (40, -96), (48, 48), (0, 1)), image(None, "sprites/ui/icon_heart.svg")]),
        obj("Shield", [rt((0, 1), (0, 1), (250, -96), (48, 48), (0, 1)), image(None, "sprites/ui/icon_shield.svg"),
                       {"type": "ShieldController", "icon": "@HudCanvas/Hud/Top/Shield"}], active=False),
        obj("CoinIcon", [rt((1, 1), (1, 1), (-40, -42), (46, 46), (1, 1)), image(None, "sprites/ui/icon_coin.svg")]),
        obj("GemIcon", [rt((1, 1), (1, 1), (-40, -98), (40, 40), (1, 1)), image(None, "sprites/ui/icon_gem.svg")]),
        obj("Score", [rt((1, 1), (1, 1), (-96, -40), (300, 50), (1, 1)), text("0", 40, "#fbbf24", align=2),
                      {"type": "ScoreController", "text": "@HudCanvas/Hud/Top/Score:Text"}]),
        obj("Gems", [rt((1, 1), (1, 1), (-96, -96), (300, 44), (1, 1)), text("0", 34, "#e879f9", align=2),
                     {"type": "DiamondController", "text": "@HudCanvas/Hud/Top/Gems:Text",
                      "gemTemplate": "templates/pickups/Gem.json"}]),
        obj("LevelIndex", [rt((0.5, 1), (0.5, 1), (0, -40), (360, 48), (0.5, 1)), text("LEVEL 1", 38),
                           {"type": "LevelIndexLabel", "text": "@HudCanvas/Hud/Top/LevelIndex:Text"}]),
    ]
    banner = obj("AreaBanner", [rt((0, 0.5), (1, 0.5), (0, 260), (0, 140)), image("#111827b0")], children=[
        obj("Label", [rt((0, 0), (1, 1)), text("AREA 1", 72, "#27e0ff")]),
    ], active=False)
    boss = obj("BossBar", [rt((0.5, 1), (0.5, 1), (0, -150), (700, 30), (0.5, 1)), image("#111827d9", cornerRadius=15)],
               children=[obj("Fill", [rt((0, 0), (1, 1), (0, 0), (-6, -6)),
                                      image("#ef4444", "sprites/ui/bar_fill_red.svg", imageType=1, fillMethod=0)])],
               active=False)
    warning = obj("Warning", [rt((0.5, 0.5), (0.5, 0.5), (0, 300), (260, 230)),
                              image(None, "sprites/ui/warning.svg", preserveAspect=True)], active=False)
    low = obj("LowHealth", [rt((0, 0), (1, 1)), image("#ff2d2d30")], active=False)
    return obj("Hud", [rt((0, 0), (1, 1)),
                       {"type": "LevelLabelController", "text": "@HudCanvas/Hud/AreaBanner/Label:Text",
                        "banner": "@HudCanvas/Hud/AreaBanner", "format": "AREA {0}", "showTime": 1.5},
                       {"type": "BossHealthBarController", "bar": "@HudCanvas/Hud/BossBar",
                        "fill": "@HudCanvas/Hud/BossBar/Fill:Image"},
                       {"type": "LowHealthEffect", "effect": "@HudCanvas/Hud/LowHealth"},
                       {"type": "warningController", "sign": "@HudCanvas/Hud/Warning"},
                       ], children=[low, obj("Top", [rt((0, 0), (1, 1)), {"type": "StartMoveY", "inY": 0, "outY": 400,
                                                               "startOut": True}], children=top),
                                    banner, boss, warning])


def hud_placeholder():
    """The level widgets as a template of their own (references from its root)."""
    text_ = json.dumps(hud()).replace('"@HudCanvas/Hud/', '"@').replace('"@HudCanvas/Hud"', '"@"')
    write("templates/placeholder/LevelHudPlaceholder.json", json.loads(text_))


def placeholders():
    """Stand-ins for the home screen, the level-end panels and the loading screen until their own
    templates exist under templates/ui/. Deliberately bare."""
    home = obj("HomeScreenPlaceholder", [
        rt((0, 0), (1, 1)),
        {"type": "UIController", "homeMenu": "@Menu", "touchZone": None, "levelHud": None,
         "coinText": "@Menu/Coins:Text", "gemText": "@Menu/Gems:Text"},
    ], children=[
        obj("Menu", [rt((0, 0), (1, 1))], children=[
            obj("Title", [rt((0, 0.5), (1, 0.5), (0, 420), (0, 160)), text("STARWARDEN", 110, "#27e0ff")]),
            obj("Hint", [rt((0, 0.5), (1, 0.5), (0, -300), (0, 80)), text("TAP TO PLAY", 56)]),
            obj("Coins", [rt((0, 1), (0, 1), (40, -40), (400, 60), (0, 1)), text("0<sprite=0>", 44, "#fbbf24", 0)]),
            obj("Gems", [rt((1, 1), (1, 1), (-40, -40), (400, 60), (1, 1)), text("0<sprite=1>", 44, "#e879f9", 2)]),
        ]),
    ])
    write("templates/placeholder/HomeScreenPlaceholder.json", home)
    panels = obj("LevelEndPanelsPlaceholder", [
        rt((0, 0), (1, 1)),
        {"type": "GameOverPanelController", "victoryPanel": "@Victory", "defeatPanel": "@Defeat",
         "countdownText": "@Defeat/Countdown:Text", "titleText": "@Defeat/Title:Text"},
        {"type": "GameOverScoreController", "totalText": "@Victory/Total:Text", "scoreText": "@Victory/Score:Text",
         "nextButton": "@Victory/Next"},
    ], children=[
        obj("Victory", [rt((0.1, 0.3), (0.9, 0.7)), image("#111827d9", cornerRadius=24)], children=[
            obj("Title", [rt((0, 1), (1, 1), (0, -40), (0, 120), (0.5, 1)), text("VICTORY", 90, "#ffd23f")]),
            obj("Score", [rt((0, 0.5), (1, 0.5), (0, 40), (0, 80)), text("0", 56)]),
            obj("Total", [rt((0, 0.5), (1, 0.5), (0, -60), (0, 80)), text("0<sprite=0>", 64, "#fbbf24")]),
            obj("Next", [rt((0.5, 0), (0.5, 0), (0, 60), (320, 100), (0.5, 0)), image("#27e0ff", cornerRadius=24)],
                children=[obj("Label", [rt((0, 0), (1, 1)), text("NEXT", 48, "#0b1026", shadow=False)])],
                active=False),
        ], active=False),
        obj("Defeat", [rt((0.1, 0.35), (0.9, 0.65)), image("#111827d9", cornerRadius=24)], children=[
            obj("Title", [rt((0, 1), (1, 1), (0, -40), (0, 120), (0.5, 1)), text("DEFEAT", 90, "#ff3d7f")]),
            obj("Countdown", [rt((0, 0.5), (1, 0.5), (0, -40), (0, 120)), text("5", 100)]),
        ], active=False),
    ])
    write("templates/placeholder/LevelEndPanelsPlaceholder.json", panels)
    loading = obj("LoadingScreenPlaceholder", [rt((0, 0), (1, 1)), image("#0b1026"),
                                               {"type": "LoadSceneAfter", "scene": "GamePlayScene", "delay": 1}],
                  children=[obj("Logo", [rt((0.5, 0.5), (0.5, 0.5), (0, 200), (700, 400)),
                                         image(None, "sprites/ui/logo.svg", preserveAspect=True)]),
                            obj("Label", [rt((0, 0.5), (1, 0.5), (0, -300), (0, 80)), text("LOADING", 48)])])
    write("templates/placeholder/LoadingScreenPlaceholder.json", loading)


def canvas(name, children, order=0):
    return obj(name, [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (1080, 1920)),
                      {"type": "Canvas", "matchWidthOrHeight": 0, "sortingOrder": order}, {"type": "canvasScale"}],
               children=children)


def scenes():
    camera = obj("Main Camera", [{"type": "Transform", "position": [0, 0, -10]},
                                 {"type": "Camera", "orthographicSize": 5.5, "backgroundColor": "#0b1026"}],
                 tag="MainCamera")
    objects = [
        camera,
        obj("Background", [tr(), {"type": "ScrollingBackground", "speed": 0.6, "topColor": "#0b1026",
                                  "bottomColor": "#1b1140"}]),
        obj("GameEvents", [tr(), {"type": "GameEvents"}]),
        obj("Waits", [tr(), {"type": "Waits"}]),
        obj("TimeController", [tr(), {"type": "TimeController", "MaxGemsPerDay": 100}]),
        obj("DataLoader", [tr(), {"type": "DataLoader", "initGameData": "data/GameDataForFirstTimePlay"}]),
        obj("EventSystem", [tr(), {"type": "EventSystem"}]),
        # The play area reaches above the screen: wave enemies wait there and fly in along their paths.
        obj("Boundary", [{"type": "RectTransform", "anchoredPosition": [0, 1.5], "sizeDelta": [9, 17]},
                         {"type": "BoundaryController", "rect": "@Boundary:RectTransform", "ZoomInSize": [13, 22]}]),
        obj("BulletBound", [{"type": "RectTransform", "sizeDelta": [7.2, 12.5]}]),
        obj("ZoomFrame", [{"type": "RectTransform", "sizeDelta": [6.2, 11]}, {"type": "InitCanvasWidth"}]),
        obj("GameController", [tr(),
                               {"type": "GameController", "boundary": "@Boundary:RectTransform",
                                "bulletBound": "@BulletBound:RectTransform",
                                "planets": ["templates/planets/Planet1.json", "templates/planets/Planet2.json",
                                            "templates/planets/Planet3.json"],
                                "timeBetweenPlanets": 9, "planetsSpeed": 0.5,
                                "startGameSound": "audio/level_up.json"}]),
        obj("ObjectPool", [tr(), {"type": "ObjectPool", "amountToPool": 20, "hitFxToPool": "templates/fx/HitFx.json",
                                  "damagePopup": "templates/fx/DamagePopup.json",
                                  "UICanvasForPool": "@HudCanvas:RectTransform"}]),
        obj("MusicsManager", [tr(), {"type": "MusicsManager", "homeMusic": "audio/music_home.json",
                                     "levelMusic": "audio/music_level.json", "playerHit": "audio/hit.json",
                                     "enemyHit": "audio/hit.json", "bossHit": "audio/hit.json"},
                              {"type": "SoundController", "warning": "audio/boss_siren.json",
                               "button": "audio/click.json", "congratulation": "audio/level_up.json",
                               "playerExplosion": "audio/explosion_big.json",
                               "targetExplosion": "audio/explosion.json"}]),
        obj("LevelLoader", [tr(), {"type": "LevelLoader", "dataPath": "data/LevelData.json"}]),
        obj("Ships", [tr(), {"type": "PlayerShipLoader", "ships": [
            {"trans": f"@Ships/Ship{i}:Transform", "player": f"@Ships/Ship{i}:Player",
             "playerMoving": f"@Ships/Ship{i}:PlayerMoving", "playerShooting": f"@Ships/Ship{i}:PlayerShooting"}
            for i in range(len(SHIPS))]}], children=[ship(i) for i in range(len(SHIPS))]),
        obj("Pickups", [tr()], children=[
            obj("CoinTarget", [tr(2.4, 5.2)]),
            obj("CoinSpawner", [tr(), {"type": "CoinSpawner", "coinObject": "templates/pickups/Coin.json",
                                       "endPos": "@Pickups/CoinTarget:Transform"}]),
        ]),
        obj("TouchToPlay", [tr(0, -0.5), {"type": "BoxCollider2D", "size": [6.2, 8]}, {"type": "StartMouseDown"}],
            layer="Ignore Raycast"),
        canvas("HudCanvas", [obj("LevelHud", [rt((0, 0), (1, 1)),
                                              {"type": "TemplateSlot", "template": "templates/ui/LevelHud.json",
                                               "fallback": "templates/placeholder/LevelHudPlaceholder.json"}])], 0),
        canvas("HomeCanvas", [obj("HomeScreen", [rt((0, 0), (1, 1)),
                                                 {"type": "TemplateSlot", "template": "templates/ui/HomeScreen.json",
                                                  "fallback": "templates/placeholder/HomeScreenPlaceholder.json"}])], 10),
        canvas("PanelCanvas", [obj("LevelEndPanels", [rt((0, 0), (1, 1)),
                                                      {"type": "TemplateSlot",
                                                       "template": "templates/ui/LevelEndPanels.json",
                                                       "fallback": "templates/placeholder/LevelEndPanelsPlaceholder.json"}])],
               20),
        canvas("Canvas", [obj("Toast", [
            {"type": "RectTransform", "anchorMin": [0, 0.62], "anchorMax": [1, 0.7], "sizeDelta": [0, 0]},
            {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
            {"type": "ToastMessage", "toastText": "@Canvas/Toast/Text:Text", "canvasGroup": "@Canvas/Toast:CanvasGroup"}],
            children=[obj("Text", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                    "sizeDelta": [0, 0]},
                                   {"type": "Text", "text": "", "fontSize": 48, "bold": True, "alignment": 1,
                                    "shadow": True}])])], 50),
    ]
    write("scenes/GamePlayScene.json", {
        "_comment": "The play scene: home screen and levels. Written by tools/make_content.py.",
        "objects": objects})
    write("scenes/Loading.json", {
        "_comment": "First scene: logo, progress and tips while GamePlayScene loads.",
        "objects": [camera, obj("EventSystem", [tr(), {"type": "EventSystem"}]),
                    canvas("LoadingCanvas", [obj("LoadingScreen", [rt((0, 0), (1, 1)),
                                                                   {"type": "TemplateSlot",
                                                                    "template": "templates/ui/LoadingScreen.json",
                                                                    "fallback": "templates/placeholder/LoadingScreenPlaceholder.json"}])])]})


if __name__ == "__main__":
    effects()
    bullets()
    levels()
    placeholders()
    hud_placeholder()
    scenes()
