#!/usr/bin/env python3
"""Writes content/scenes/Level-7.json, "Harbour".

Four crates to pick up on the quay, one after the other (each turns into view as it appears, its
label and badge facing the camera), then out through the harbour gate (a MenuTrigger) once its boom
lifts. The sea south of the quay is an Ocean drawn as a grid of tiles that ride its wave
(OceanSurface); moored boats and a ferry ride it too (AddBuoyancy). A car that goes over the quay's
edge fails.
Run it again after changing the layout: python3 tools/make_level7.py"""
from level_parts import (box, call, gm, grass, hud, level_manager, piece, player_car, sky, story_canvas, switch,
                         write_scene)

WEST, EAST = -40, 100           # the first and last tiles of the quay row (x)
SEA_LEVEL = -1.2                # the quay's water lies 1.2 m below its deck
TILE = 12                       # the sea's tiles
CRATES = [(-12, 20), (18, 9), (48, 22), (78, 10)]
GATE = (108, 18)
FELL = "You Fell Into the Sea"


def roads_and_blocks():
    parts = []
    for x in range(WEST, EAST + 1, 20):
        parts.append(piece("Quay", f"Quay{x}", x, 0, overrides=[{"path": "Water", "active": False}]))
        parts.append(piece("Pavement", f"Apron{x}", x, 20))
        parts.append(piece("RoadStraight", f"Road{x}", x, 40, heading=90))
    for x in (WEST, WEST + 40, WEST + 80, WEST + 120):
        parts.append(piece("ContainerYard", f"Yard{x}", x, 60))
    for x, kind in ((WEST + 20, "BuildingLong"), (WEST + 60, "BuildingMedium"), (WEST + 100, "BuildingLong")):
        parts.append(piece("Pavement", f"Lot{x}", x, 60))
        parts.append(piece(kind, f"Shed{x}", x, 60, heading=180))
    # The gate's apron east of the quay.
    parts.append(piece("Pavement", "GateApron", EAST + 20, 20))
    parts.append(piece("RoadStraight", f"Road{EAST + 20}", EAST + 20, 40, heading=90))
    return {"name": "Harbour", "children": parts}


def fence():
    return {"name": "Fence", "children": [
        box("West", [WEST - 11, 1.5, 30], [2, 3, 80], "#8a8f96"),
        box("East", [EAST + 31, 1.5, 30], [2, 3, 80], "#8a8f96"),
        box("North", [40, 1.5, 72], [180, 3, 2], "#8a8f96"),
        box("SeaWallEast", [EAST + 20, 0.6, 9.5], [20, 1.2, 1], "#9aa0a6"),
        box("SeaWallWest", [WEST - 10, 0.6, 20], [1, 1.2, 40], "#9aa0a6")]}


def sea():
    """The Ocean with its tiles, the seabed under it, and the volume that catches a car that fell in."""
    tiles = []
    for i, x in enumerate(range(WEST - 20, EAST + 37, TILE)):
        for j, z in enumerate(range(-6, -80, -TILE)):
            tiles.append({"name": f"Tile{i}_{j}", "layer": "Water", "position": [x, SEA_LEVEL, z],
                          "scale": [TILE + 1.5, 1, TILE + 1.5],
                          "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                          "color": "#2e6f9e" if (i + j) % 2 else "#2b6896"}]})
    ocean = {"name": "Ocean", "components": [
        {"type": "Ocean", "seaLevel": SEA_LEVEL, "waveHeight": 0.3, "waveLength": 18, "waveSpeed": 3,
         "waveHeading": 20},
        {"type": "OceanSurface", "sampleSpread": TILE / 3}], "children": tiles}
    width = EAST - WEST + 60
    middle = (WEST + EAST) / 2 + 4
    seabed = box("Seabed", [middle, -3.6, -45], [width, 2.8, 70], "#1f4a66")
    fall = {"name": "TheSea", "position": [middle, -2.6, -40], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [width, 1.6, 80]},
        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
            gm("timer", False), gm("callLevelFail", FELL)]}]}
    return [ocean, seabed, fall]


def boat(name, position, hull, length=7, path=None):
    """A boat riding the waves: the hull (AddBuoyancy) under a still root; with a path the root
    follows it, facing along it, and the hull still rides the sea under it."""
    body = {"name": "Hull", "components": [{"type": "AddBuoyancy", "m_spread": length / 3, "m_offset": 0.25,
                                            "m_tilt": 8}],
            "children": [box("Keel", [0, 0, 0], [2.6, 1, length], hull, solid=False),
                         box("Cabin", [0, 1, -length / 6], [2, 1.2, length / 3], "#f2f2ee", solid=False),
                         box("Bow", [0, 0.1, length / 2 + 0.5], [1.6, 0.8, 1.2], hull, solid=False)]}
    o = {"name": name, "position": list(position), "children": [body]}
    if path:
        o["components"] = [{"type": "PathFollower", "path": path, "speed": 5, "faceAlong": True, "keepLevel": True}]
    return o


def boats():
    ferry_route = {"name": "PathFerry", "children": [
        {"name": f"F{i}", "position": [x, SEA_LEVEL, z]}
        for i, (x, z) in enumerate([(-30, -45), (30, -55), (90, -45), (110, -60), (30, -70), (-40, -60)])]}
    return [boat("BoatA", (-25, SEA_LEVEL, -9), "#c0392b"),
            boat("BoatB", (6, SEA_LEVEL, -12), "#2c3e50", length=9),
            boat("BoatC", (62, SEA_LEVEL, -9), "#16a085"),
            boat("BoatD", (90, SEA_LEVEL, -16), "#d68910", length=6),
            ferry_route,
            boat("Ferry", (-30, SEA_LEVEL, -45), "#f4f6f7", length=14, path="PathFerry")]


def crate(index, position):
    """A pickup: a `_Trigger` (it is the respawn point once taken, and goes); its crate turns half
    round as it appears (Rotate_Obj), its label takes the camera's rotation (BillBoard) and its badge
    points at the camera (LookAtCamera)."""
    n = index + 1
    nxt = [call(f"Switches/Crate{n + 1}", "ActivateDeactive", "ObjectToActivate")] if n < 4 else []
    x, z = position
    return {"name": "_Trigger", "id": f"crate{n}", "active": n == 1, "position": [x, 0.1, z],
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [7, 4, 7], "center": [0, 1.5, 0]},
                {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                    gm("Change_Task", f"Crate {n} of 4 loaded"),
                    call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken"),
                    call("Crates", "ItemOnDead", "ItemDone")] + nxt},
                {"type": "RespawnTrigger"}],
            "children": [
                {"name": "Model", "position": [0, 0.2, 0],
                 "components": [{"type": "Rotate_Obj", "rotateY": True, "Rotate_Yvalue": 180}],
                 "children": [box("Box", [0, 0.75, 0], [1.5, 1.5, 1.5], "#b5813e", solid=False),
                              box("Band", [0, 0.75, 0], [1.54, 0.22, 1.54], "#6d4c2a", solid=False),
                              box("Stripe", [0, 0.75, 0.78], [0.3, 1.5, 0.02], "#e0a020", solid=False,
                                  emissive=[0.3, 0.2, 0])]},
                {"name": "Label", "position": [0, 3.4, 0], "components": [{"type": "BillBoard"}],
                 "children": [box("Board", [0, 0, 0], [2.2, 0.7, 0.05], "#fff3d0", solid=False,
                                  emissive=[0.35, 0.3, 0.2]),
                              box("Number", [0, 0, -0.04], [0.3 * n, 0.3, 0.04], "#c0392b", solid=False)]},
                {"name": "Badge", "position": [0, 2.4, 0], "components": [{"type": "LookAtCamera",
                                                                           "CameraObj": "Main Camera"}],
                 "children": [box("Disc", [0, 0, 0], [0.9, 0.05, 0.9], "#f1c40f", solid=False, emissive=[0.6, 0.45, 0],
                                  mesh="Cylinder", euler=[90, 0, 0])]}]}


def gate():
    gx, gz = GATE
    boom = box("Boom", [gx, 1.1, gz], [0.3, 0.3, 20], "#e74c3c", emissive=[0.3, 0.05, 0.05])
    volume = {"name": "HarbourGate", "active": False, "position": [gx + 3, 0.1, gz], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [3, 4, 20], "center": [0, 1.5, 0]},
        {"type": "MenuTrigger", "tagsToDetect": ["Player"], "destroyObj": False, "TriggerEnterEvent": [
            gm("timer", False), gm("Change_Task", "Out of the harbour!"), gm("FinishLine"),
            gm("callLevelComplete", 1.0)]}]}
    posts = [box("GatePostN", [gx, 1.6, gz + 10.5], [0.6, 3.2, 0.6], "#34495e"),
             box("GatePostS", [gx, 1.6, gz - 10.5], [0.6, 3.2, 0.6], "#34495e")]
    return [boom, volume] + posts


NARRATION = ["The last ship of the night left without its cargo.",
             "Four crates are still on the quay."]
PAGES = ["Load the four crates one after the other: drive into each. The next one shows when you have the last.",
         "Mind the quay's edge: the sea is cold and deep. When all four are loaded, the gate at the east end opens."]


def main():
    crate_switches = [switch(f"Crate{n}", on=[f"crate{n}"]) for n in (2, 3, 4)]
    objects = sky(sky_colour="#b7cfe3") + [
        {"name": "Land", "children": [grass("Grass", (40, 45), (200, 70))]},
        roads_and_blocks(), fence(),
    ] + sea() + boats() + player_car((WEST, 0.1, 20), heading=90, through_holder=True) + [
        crate(i, p) for i, p in enumerate(CRATES)
    ] + [
        {"name": "Crates", "components": [{"type": "ItemOnDead", "increamentScore": True, "AllItem": [
            gm("Change_Task", "All loaded: out through the gate"),
            call("Switches/OpenGate", "ActivateDeactive", "ObjectToDeActivate"),
            call("Switches/OpenGate", "ActivateDeactive", "ObjectToActivate")]}]},
        {"name": "Switches", "children": crate_switches + [switch("OpenGate", on=["HarbourGate"], off=["Boom"])]},
    ] + gate() + [
        hud(["crate1", "crate2", "crate3", "crate4", "HarbourGate"], 4,
            [{"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "word": "Crate"}]}]),
        level_manager("Chapter 7: Harbour",
                      "Four crates missed the last ship. Load them from the quay and get out before the night watch.",
                      "Load the crates", "Load the four crates", 4, 21, 32, NARRATION, PAGES),
        story_canvas(),
    ]
    print(write_scene("Level-7", objects))


if __name__ == "__main__":
    main()
