"""Pieces the last levels' generators share: the city kit's tiles, checkpoint volumes, waypoint
paths, the opening narration and instruction pages over the HUD, and small UI helpers. Imported by
tools/make_level8.py and the others; run nothing by itself."""
import math

CHECKPOINT_POST = "#2e86de"


def tile(kind, name, x, z, heading=0):
    o = {"template": f"city/{kind}", "name": name, "position": [x, 0, z]}
    if heading:
        o["euler"] = [0, heading, 0]
    return o


def place(kind, x, z, heading=0, colour=None):
    o = {"template": f"city/{kind}", "position": [x, 0, z]}
    if heading:
        o["euler"] = [0, heading, 0]
    if colour:
        o["overrides"] = [{"path": "Body", "components": [{"type": "MeshRenderer", "color": colour}]}]
    return o


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "size": list(size), "pivot": list(pivot)}


def full_screen():
    return rect((0, 0), (1, 1))


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def text(name, pos, size, words="", font=28, colour="#ffffffff", align="MiddleCenter", active=True):
    o = {"name": name, "components": [centred(pos, size), {"type": "Text", "text": words, "fontSize": font,
                                                             "color": colour, "alignment": align}]}
    if not active:
        o["active"] = False
    return o


def button(name, pos, size, label, on_click, colour="#2d6cdfe6", active=True):
    o = {"name": name, "components": [centred(pos, size), {"type": "Image", "color": colour, "raycastTarget": True},
                                      {"type": "Button", "onClick": on_click}],
         "children": [{"name": "Label", "components": [full_screen(), {"type": "Text", "text": label, "fontSize": 26,
                                                                         "color": "#ffffffff"}]}]}
    if not active:
        o["active"] = False
    return o


def checkpoint(ident, x, z, heading, events, width=12):
    """A `_Trigger` volume across the road with a respawn point, two posts and a banner."""
    half = width / 2 + 0.3
    return {
        "name": "_Trigger", "id": ident, "position": [x, 0, z], "euler": [0, heading, 0],
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [width + 2, 4, 3], "center": [0, 1.5, 0]},
            {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": events},
            {"type": "RespawnTrigger"},
        ],
        "children": [
            {"name": "PostLeft", "position": [-half, 1.5, 0], "scale": [0.4, 3, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": CHECKPOINT_POST}]},
            {"name": "PostRight", "position": [half, 1.5, 0], "scale": [0.4, 3, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": CHECKPOINT_POST}]},
            {"name": "Banner", "position": [0, 3.2, 0], "scale": [2 * half, 0.6, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#f5f6fa",
                             "emissive": [0.15, 0.15, 0.15]}]},
        ],
    }


def path(name, points, stops=None):
    """A waypoint path; `stops` maps a point's index to its wait in seconds."""
    stops = stops or {}
    children = []
    for i, (x, z) in enumerate(points):
        w = {"name": f"{name}_{i}", "position": [round(x, 2), 0, round(z, 2)]}
        if i in stops:
            w["components"] = [{"type": "Waypoint", "stop": True, "waitTime": stops[i]}]
        children.append(w)
    return {"name": name, "children": children}


def heading(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 2)


def call(target, kind, op, arg=None):
    c = {"target": target, "type": kind, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def switch(name, activate=(), deactivate=(), after_on=None, after_off=None, extra=()):
    """An object whose `ActivateDeactive` switches lists: by its operations when no delay is given,
    or by itself that long after it is switched on."""
    comp = {"type": "ActivateDeactive", "ActivaeObjects": list(activate), "DeActivaeObjects": list(deactivate),
            "_b_Activate": after_on is not None, "_f_ActivateAfter": after_on or 0,
            "_b_DeActivate": after_off is not None, "_f_DeActivateAfter": after_off or 0}
    o = {"name": name, "components": [comp, *extra]}
    if after_on is not None or after_off is not None:
        o["active"] = False
    return o


def story_pages(sort_order=5):
    """The opening narration (`Start_Screen`, lines from the level manager's `Starting_Story`) on a
    dark page over the HUD, then the instruction pages (`Instructions`, pages from its `Story`)
    with a Next button; after the last page the pages go and the HUD's level-start panel shows.
    The level-start panel is hidden while the pages are open."""
    return {
        "name": "StoryPages", "layer": "UI",
        "components": [{"type": "Canvas", "sortOrder": sort_order}, full_screen()],
        "children": [
            {"name": "Narration",
             "components": [full_screen(), {"type": "Image", "color": "#0b0f18f5", "raycastTarget": True},
                            {"type": "Start_Screen", "UC": "HUD", "txt": "StoryPages/Narration/Lines",
                             "FadeObj": "StoryPages/Pages"}],
             "children": [text("Lines", (0, 40), (1000, 360), font=30, align="UpperLeft")]},
            {"name": "Pages", "active": False,
             "components": [full_screen(), {"type": "Image", "color": "#0b0f18f5", "raycastTarget": True},
                            {"type": "Instructions", "UC": "HUD", "txt": "StoryPages/Pages/Page",
                             "NextBtn": "StoryPages/Pages/Next", "ObjectToActivate": ["HUD/Level_Start"],
                             "ObjectToDeActivate": ["StoryPages"]}],
             "children": [
                 text("Heading", (0, 230), (900, 60), "HOW IT WORKS", font=36, colour="#ffd54aff"),
                 text("Page", (0, 40), (1000, 300), font=28),
                 button("Next", (0, -230), (260, 64), "NEXT",
                        [call("StoryPages/Pages", "Instructions", "Btn_Next")], active=False),
             ]},
        ],
    }
