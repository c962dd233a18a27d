#!/usr/bin/env python3
"""Writes content/scenes/Level-6.json, "Chopper Run".

A grid of streets, three drop points taken in any order, and a police helicopter (a PathFollower
with templates/Helicopter.json) sweeping the streets with its searchlight: a car in the light is
caught. The radio talks through Dialogues_Panel boxes; TimedEvents make the helicopter sweep
faster twice, each with a word on the radio. Rotors (tazo_rotate, in the template)
and the drop points' beacons (RotationHelper) turn.
Run it again after changing the layout: python3 tools/make_level6.py"""
from level_parts import (box, call, full_screen, gm, grass, hud, level_manager, piece, player_car, rect, sky,
                         story_canvas, switch, text, write_scene)

LINES = (0, 60, 120)    # the streets: x of the north-south ones, z of the east-west ones
FLIGHT = 18             # the helicopter's height
SWEEP_CHANGE = 12       # seconds after the start when the helicopter moves to its second sweep
SECOND_CHANGE = 35     # and when it speeds up again
CAUGHT = "You collided With HeliCopter"  # the helicopter kind's own fail text


def roads():
    tiles = []
    for x in LINES:
        for z in LINES:
            tiles.append(piece("RoadCrossing", f"Cross{x}_{z}", x, z))
    for a in LINES:
        for b in (0, 60):
            for d in (20, 40):
                tiles.append(piece("RoadStraight", f"NS{a}_{b + d}", a, b + d))
                tiles.append(piece("RoadStraight", f"EW{b + d}_{a}", b + d, a, heading=90))
    tiles += [piece("RoadStraight", "Approach20", 60, -20), piece("RoadStraight", "Approach40", 60, -40)]
    return {"name": "Roads", "children": tiles}


def blocks():
    kinds = ["BuildingMedium", "BuildingSmall", "BuildingTall", "BuildingLong"]
    parts = []
    n = 0
    for bx in (0, 60):
        for bz in (0, 60):
            for dx in (20, 40):
                for dz in (20, 40):
                    x, z = bx + dx, bz + dz
                    parts.append(piece("Pavement", f"Block{x}_{z}", x, z))
                    parts.append(piece(kinds[n % 4], f"House{x}_{z}", x, z, heading=90 * (n % 4)))
                    n += 1
    return {"name": "Blocks", "children": parts}


def fence():
    walls = []
    for name, at, size in [("North", (60, 152), (200, 2)), ("South", (60, -52), (200, 2)),
                           ("East", (152, 50), (2, 206)), ("West", (-32, 50), (2, 206))]:
        walls.append(box(name, [at[0], 1.5, at[1]], [size[0], 3, size[1]], "#8a8f96"))
    return {"name": "Fence", "children": walls}


def beacon(rate=30):
    """A lamp turning about a vertical axis (RotationHelper turns about its own x, so x points up)."""
    return {"name": "Beacon", "position": [0, 3.6, 0], "euler": [0, 0, 90],
            "components": [{"type": "RotationHelper", "multiplier": rate}],
            "children": [box("Lamp", [0, 0, 0.5], [0.25, 0.25, 0.25], "#ffb020", solid=False,
                             emissive=[1, 0.6, 0.1]),
                         box("Lamp2", [0, 0, -0.5], [0.25, 0.25, 0.25], "#ffb020", solid=False,
                             emissive=[1, 0.6, 0.1])]}


def drop_point(ident, position, heading, label):
    """A `_Trigger` across the street: the parcel is delivered, it scores through the Drops counter,
    and it becomes the respawn point."""
    o = {"name": "_Trigger", "id": ident, "position": list(position),
         "components": [
             {"type": "BoxCollider", "isTrigger": True, "size": [16, 4, 3], "center": [0, 1.5, 0]},
             {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                 gm("Change_Task", f"{label}: delivered"),
                 call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken"),
                 call("Drops", "ItemOnDead", "ItemDone")]},
             {"type": "RespawnTrigger"}],
         "children": [box("PostLeft", [-7, 1.5, 0], [0.4, 3, 0.4], "#e0a020", solid=False),
                      box("PostRight", [7, 1.5, 0], [0.4, 3, 0.4], "#e0a020", solid=False),
                      box("Banner", [0, 3.2, 0], [14.4, 0.6, 0.2], "#fff3d0", solid=False, emissive=[0.2, 0.15, 0.05]),
                      beacon()]}
    if heading:
        o["euler"] = [0, heading, 0]
    return o


def route(name, points):
    return {"name": name, "children": [{"name": f"H{i}", "position": [x, FLIGHT, z]} for i, (x, z) in enumerate(points)]}


def helicopter():
    return {"template": "Helicopter", "name": "Helicopter", "position": [10, FLIGHT, 75],
            "components": [{"type": "PathFollower", "path": "PathSweep", "speed": 11},
                           # A car that flies into it (or meets it low over a roof) is caught as well.
                           {"type": "CollisionAbleObjects", "ThisObjectIs": "Helicopter", "tagsToDetect": ["Player"]}],
            "overrides": [{"path": "Searchlight", "components": [
                {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                    gm("timer", False), gm("callLevelFail", CAUGHT)]}]}],
            "children": [dict(beacon(45), position=[0, 2.3, -6.5])]}


def radio_ui():
    """Radio messages: a `Dialogues_Panel` box fades in black, then shows its message, and an
    `ActivateDeactive` on it takes it away a few seconds later."""
    def message(name, words, hold):
        return {"name": name, "active": False,
                "components": [rect([0.5, 1], [0.5, 1], [760, 96], [0, -250]),
                               {"type": "Image", "color": "#000000", "raycastTarget": False},
                               {"type": "Dialogues_Panel", "_Instruction": f"RadioUI/{name}/Message"},
                               {"type": "ActivateDeactive", "_b_Activate": False, "_b_DeActivate": True,
                                "_f_DeActivateAfter": hold, "DeActivaeObjects": [f"RadioUI/{name}"]}],
                "children": [dict(text("Message", [0, 0], [1, 1], [-30, -10], font=26, alignment="MiddleLeft",
                                       color="#9fe0a0", words=words), active=False)]}
    return {"name": "RadioUI", "components": [{"type": "Canvas", "sortOrder": 3}, full_screen()],
            "children": [message("Radio1", "RADIO: The chopper is over the west streets. Time your run under it.", 7),
                         message("Radio2", "RADIO: It has seen something. It is flying faster now.", 8),
                         message("Radio3", "RADIO: Faster again! Wait for the light to pass, then go.", 6)]}


def sweep():
    """Started by the level's start: the radio speaks at once, and later the helicopter moves on."""
    return {"name": "Sweep", "active": False, "components": [
        {"type": "TimedEvent", "waitTime": 1, "triggerEvent": [call("Switches/Radio1", "ActivateDeactive", "ObjectToActivate")]},
        {"type": "TimedEvent", "waitTime": SWEEP_CHANGE, "triggerEvent": [
            call("Helicopter", "PathFollower", "setSpeed", 15),
            call("Switches/Radio2", "ActivateDeactive", "ObjectToActivate")]},
        {"type": "TimedEvent", "waitTime": SECOND_CHANGE, "triggerEvent": [
            call("Helicopter", "PathFollower", "setSpeed", 19),
            call("Switches/Radio3", "ActivateDeactive", "ObjectToActivate")]}]}


NARRATION = ["Three parcels, three doors, one police helicopter.",
             "Nobody said courier work was quiet."]
PAGES = ["Take the parcels to the three drop points, in any order. The arrow points at one of them.",
         "Keep out of the helicopter's searchlight: if it lights you up, you are caught. The radio warns you when it moves."]


def main():
    objects = sky(look_around=True) + [
        {"name": "Land", "children": [grass("Grass", (60, 50), (190, 210))]},
        roads(), blocks(), fence(),
        route("PathSweep", [(5, 40), (30, 62), (60, 70), (90, 62), (115, 40), (125, 80), (120, 118), (90, 128),
                            (60, 115), (30, 128), (5, 110), (-5, 80)]),
    ] + player_car((63, 0.1, -36)) + [
        drop_point("drop1", (60, 0.1, 30), 0, "The bakery"),
        drop_point("drop2", (90, 0.1, 120), 90, "The school"),
        drop_point("drop3", (120, 0.1, 50), 180, "The clinic"),
        {"name": "Drops", "components": [{"type": "ItemOnDead", "increamentScore": True, "AllItem": [
            gm("timer", False), gm("Change_Task", "All three delivered!"),
            # The light goes out with the last drop: a delivered level is not caught afterwards.
            call("Switches/Done", "ActivateDeactive", "ObjectToDeActivate"), gm("callLevelComplete", 1.0)]}]},
        helicopter(), sweep(),
        {"name": "Switches", "children": [switch("Go", on=["Sweep"]), switch("Radio1", on=["RadioUI/Radio1"]),
                                           switch("Radio2", on=["RadioUI/Radio2"]),
                                           switch("Radio3", on=["RadioUI/Radio3"]),
                                           switch("Done", off=["Helicopter/Searchlight"])]},
        radio_ui(),
        hud(["drop1", "drop2", "drop3"], 3, [{"path": "InGame/CheckpointFlash",
                                              "components": [{"type": "CheckpointFlash", "word": "Drop"}]}]),
        level_manager("Chapter 6: Chopper Run",
                      "Deliver three parcels across town while the police helicopter sweeps the streets.",
                      "Deliver the parcels", "Three drops, any order", 3, 26, 39, NARRATION, PAGES,
                      [call("Switches/Go", "ActivateDeactive", "ObjectToActivate")]),
        story_canvas(),
    ]
    print(write_scene("Level-6", objects))


if __name__ == "__main__":
    main()
