#!/usr/bin/env python3
"""Writes content/scenes/Level-10.json ("Finale") and the controllers of its celebration
(content/animations/Celebrate.json, CrowdDance.json, EndBanner.json) and the firework
(content/templates/Firework.json).

The gang's six signal towers stand in the lanes of a square of roads round the old square. The
player fires missiles (L, or the fire button) the way the car points; a tower a missile hits comes
down in pieces that are cleared away after a few seconds, and scores one. With the sixth the timer
stops, fireworks go up over the square, the crowd dances, the END banner rises, and the ending
narration types itself out; three seconds after its last line the level is won. The gang gets away
at dawn if the towers still stand after the deadline. Three checkpoints on the loop (each appears
when the one before is taken) are the respawn points, and a low wall round the grass keeps the car
near the square. Two of the gang's cars circle the loop the other way, in the oncoming lane: a
player who has to swerve round a standing tower meets them head on. Run it again after changing
the layout: python3 tools/make_level10.py"""
import json
import math
import os

from story_level_parts import call, centred, checkpoint, full_screen, path, place, story_pages, switch, text, tile

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
DEADLINE = 150
# Towers in the driving lanes, in the order the loop meets them.
TOWERS = [(3, 45), (3, 80), (45, 97), (85, 97), (117, 65), (117, 25)]
# Checkpoints across the road (x, z, heading), each some 20 m before the next tower, so a respawn
# leaves room to aim; and the tower each one follows, for the pointer's order.
CHECKPOINTS = [(0, 62, 0, 1), (22, 100, 90, 2), (120, 88, 180, 4)]
# The gang's cars: where each starts (x, z, heading) on their loop in the oncoming lane.
GANG = [(-3, 70, 180), (123, 30, 0)]
# The low wall round the playable ground: 20 m of grass beyond the roads on every side.
EDGE = (-30, 150, -30, 130)
ENDING = ["Six towers down, and the city's lights come back on.",
          "From the first call in the snow to this night, you never gave up.",
          "Thank you for driving. The story is over."]


def roads():
    r = [tile("RoadCurve", "SouthWest", 0, 0, 270), tile("RoadCurve", "NorthWest", 0, 100, 0),
         tile("RoadCurve", "NorthEast", 120, 100, 90), tile("RoadCurve", "SouthEast", 120, 0, 180)]
    r += [tile("RoadStraight", f"West{z}", 0, z) for z in (20, 40, 60, 80)]
    r += [tile("RoadStraight", f"East{z}", 120, z) for z in (20, 40, 60, 80)]
    r += [tile("RoadStraight", f"North{x}", x, 100, 90) for x in (20, 40, 60, 80, 100)]
    r += [tile("RoadStraight", f"South{x}", x, 0, 90) for x in (20, 40, 60, 80, 100)]
    return {"name": "Roads", "children": r}


def square():
    s = [tile("Pavement", f"Square{x}_{z}", x, z) for x in (20, 40, 60, 80, 100) for z in (20, 40, 60, 80)]
    s += [place("Tree", x, z) for x, z in [(24, 24), (96, 24), (24, 76), (96, 76)]]
    s += [place("BuildingLong", 60, 150, 0, "#8c7b6a"), place("BuildingMedium", 20, 146, 0, "#6e5f73"),
          place("BuildingTall", 100, 146, 0, "#5d6f80"), place("BuildingMedium", -40, 50, 90, "#7f6a5a"),
          place("BuildingLong", 160, 50, 90, "#6a7a6a")]
    s += [place("LampPost", 8, z, 270) for z in (30, 70)] + [place("LampPost", 112, z, 90) for z in (30, 70)]
    return {"name": "OldSquare", "children": s}


def tower(n, x, z):
    """A signal tower in the lane; a missile's hit counts it, swaps it for its falling pieces (they
    fall beside the lane, out of the next missile's way, and are cleared away after 4 s)."""
    pieces = []
    for i, (dx, dy, dz) in enumerate([(-2.4, 1, 0), (2.4, 1, 0.3), (-2.6, 3, -0.6), (2.6, 5, 0.5), (-2.5, 7, 0)]):
        pieces.append({"name": f"Piece{i}", "position": [dx, dy, dz], "scale": [1.2, 1.2, 1.2], "components": [
            {"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"},
            {"type": "MeshRenderer", "mesh": "Box", "color": "#b8442e" if i % 2 else "#3a3f48"}]})
    return [
        {"name": "_Trigger", "id": f"tower{n}", "position": [x, 0, z], "components": [
            {"type": "BoxCollider", "size": [3.2, 9, 3.2], "center": [0, 4.5, 0]},
            {"type": "OnCollisionSystem", "tagsToDetect": ["Missile"], "TriggerEnterEvent": [
                call(f"Wreck{n}", "ActivateDeactive", "ObjectToActivate"),
                call(f"Wreck{n}", "ActivateDeactive", "ObjectToDeActivate"),
                call("LevelManager", "GameManager", "Change_Task", "Tower down!"),
                call("Tally", "ItemOnDead", "ItemDone")]}],
         "children": [
             {"name": "Mast", "position": [0, 4.5, 0], "scale": [2.4, 9, 2.4],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#3a3f48"}]},
             {"name": "Dish", "position": [0, 9.4, 0], "scale": [3, 0.8, 3],
              "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#b8442e",
                              "emissive": [0.4, 0.05, 0.02]}]}]},
        {"name": f"Debris{n}", "active": False, "position": [x, 0, z], "euler": [0, 90 if 10 < x < 110 else 0, 0],
         "components": [{"type": "DestroyMeAfter", "DestroyAfter": 4}], "children": pieces},
        switch(f"Wreck{n}", activate=[f"Debris{n}"], deactivate=[f"tower{n}"]),
    ]


def checkpoints():
    """The loop's respawn points. They do not score (the score counts towers); each switches on
    the next, so they are taken in driving order."""
    out = []
    for n, (x, z, h, _) in enumerate(CHECKPOINTS, start=1):
        events = [call("LevelManager", "GameManager", "Change_Task", f"Checkpoint {n} of {len(CHECKPOINTS)}")]
        if n < len(CHECKPOINTS):
            events.append(call(f"NextCheckpoint{n}", "ActivateDeactive", "ObjectToActivate"))
        cp = checkpoint(f"checkpoint{n}", x, z, h, events)
        if n > 1:
            cp["active"] = False
        out.append(cp)
    out += [switch(f"NextCheckpoint{n}", activate=[f"checkpoint{n + 1}"]) for n in range(1, len(CHECKPOINTS))]
    return out


def pointer_targets():
    """The towers in the order the loop meets them, each checkpoint after the tower it follows."""
    out = []
    for t in range(1, len(TOWERS) + 1):
        out.append(f"tower{t}")
        out += [f"checkpoint{n}" for n, c in enumerate(CHECKPOINTS, start=1) if c[3] == t]
    return out


def edge_walls():
    west, east, south, north = EDGE
    mid_x, mid_z, width, depth = (west + east) / 2, (south + north) / 2, east - west, north - south
    walls = [("West", west, mid_z, 1.5, depth), ("East", east, mid_z, 1.5, depth),
             ("South", mid_x, south, width, 1.5), ("North", mid_x, north, width, 1.5)]
    return {"name": "Edge", "children": [
        {"name": n, "position": [x, 0.9, z], "scale": [sx, 1.8, sz],
         "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "color": "#6b6470"}]}
        for n, x, z, sx, sz in walls]}


def gang_loop():
    """The oncoming lane round the square, anticlockwise from above: west along the north road,
    south, east, north; the bends are quarter circles of 13 m round the curve tiles' corners."""
    points = []
    for (cx, cz), start in [((10, 90), 90), ((10, 10), 180), ((110, 10), 270), ((110, 90), 0)]:
        points += [(cx + 13 * math.cos(math.radians(start + 30 * i)), cz + 13 * math.sin(math.radians(start + 30 * i)))
                   for i in range(4)]
    return points


def gang_cars():
    """Each car with its own copy of the loop, starting at the first point ahead of it, so it sets
    off forwards. A kinematic body that a `PathFollower` glides round the loop: as solid as a
    driven car to run into, at a fraction of a driven car's physics. They set off at START and
    stop when the last tower falls."""
    loop = gang_loop()
    out = []
    for n, (x, z, h) in enumerate(GANG, start=1):
        ahead = lambda p: (p[0] - x) * math.sin(math.radians(h)) + (p[1] - z) * math.cos(math.radians(h))
        first = min((i for i, p in enumerate(loop) if ahead(p) > 4),
                    key=lambda i: math.hypot(loop[i][0] - x, loop[i][1] - z))
        out.append(path(f"GangLoop{n}", [(x, z)] + loop[first:] + loop[:first]))
        tyres = [{"name": f"Tyre{i}", "position": [wx, 0.3, wz], "euler": [0, 0, 90], "scale": [0.68, 0.25, 0.68],
                  "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#1c1c1c"}]}
                 for i, (wx, wz) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.3), (0.85, -1.3)])]
        out.append({"name": f"GangCar{n}", "position": [x, 0, z], "euler": [0, h, 0], "components": [
            {"type": "Rigidbody", "mass": 1200, "isKinematic": True, "useGravity": False},
            {"type": "BoxCollider", "size": [1.8, 1.4, 4.3], "center": [0, 0.8, 0]},
            {"type": "PathFollower", "path": f"GangLoop{n}", "speed": 9, "playOnStart": False}],
            "children": [
                {"name": "Body", "position": [0, 0.7, 0], "scale": [1.7, 0.5, 4.2],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#2a2a30"}]},
                {"name": "Cabin", "position": [0, 1.2, -0.25], "scale": [1.5, 0.5, 2.1],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#b8442e"}]}, *tyres]})
    return out


def gang(op):
    return [call(f"GangCar{n}", "PathFollower", op) for n in range(1, len(GANG) + 1)]


def fan(name, x, z, colour, celebrate):
    """A figure of the crowd: body, head and arms, moved by its controller."""
    comps = []
    if celebrate:
        comps = [{"type": "Animator", "controller": "Celebrate"},
                 {"type": "PlayAnimation", **celebrate}]
    else:
        comps = [{"type": "Animator", "controller": "CrowdDance"}, {"type": "CutSceneRandomAnimation"}]
    return {"name": name, "position": [x, 0, z], "components": comps, "children": [
        {"name": "Body", "position": [0, 0.9, 0], "scale": [0.7, 1.8, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "Capsule", "color": colour}]},
        {"name": "Head", "position": [0, 2.05, 0], "scale": [0.45, 0.45, 0.45],
         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#e8c4a0"}]},
        {"name": "ArmL", "position": [-0.5, 1.4, 0], "scale": [0.18, 0.8, 0.18],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]},
        {"name": "ArmR", "position": [0.5, 1.4, 0], "scale": [0.18, 0.8, 0.18],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]}]}


def finale():
    colours = ["#d8b030", "#3a6ea8", "#e8e8e8", "#2f8a57", "#8a3a8a", "#e07b24"]
    kinds = [{"baseLayer": "", "underBody": "Hop", "rightArm": "WaveR", "leftArm": "WaveL", "upperBody": "Sway",
              "fullBody": ""},
             {"baseLayer": "", "underBody": "", "rightArm": "WaveR", "leftArm": "", "upperBody": "Sway",
              "fullBody": "Spin", "animatorSpeed": 1.3}]
    crowd = []
    for i in range(8):
        x, z = 40 + 6 * i, 60 + (i % 2) * 3
        crowd.append(fan(f"Fan{i}", x, z, colours[i % 6], kinds[i % 2] if i % 3 else None))
    launchers = [{"name": f"Launch{i}", "position": [x, 28 + 4 * (i % 2), z], "euler": [0, 45 * i, 0],
                  "components": [{"type": "FireWorks", "objToInstantiate": "Firework"}]}
                 for i, (x, z) in enumerate([(30, 40), (60, 45), (90, 40), (45, 70), (75, 70)])]
    banner = {"name": "EndBanner", "position": [60, 0, 80], "components": [
        {"type": "Animator", "controller": "EndBanner"},
        {"type": "CutSceneAnim", "ObjectToactivate": ["Celebration/EndBanner/Lights"],
         "ObjectToDeactivate": ["Celebration/EndBanner/Cover"]}],
        "children": [
            {"name": "Board", "position": [0, -6, 0], "scale": [24, 5, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#1b2433"}],
             "children": [{"name": "Word", "position": [0, 0, -0.6], "scale": [0.8, 0.5, 0.2],
                           "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#ffd54a",
                                           "emissive": [0.6, 0.5, 0.1]}]}]},
            {"name": "Cover", "position": [0, 2, 0], "scale": [26, 4, 0.6],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#6a4a3a"}]},
            {"name": "Lights", "active": False, "position": [0, 10, -1], "scale": [24, 0.4, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#ffffff", "emissive": [1, 1, 0.9]}]}]}
    return {"name": "Celebration", "active": False, "children": [*crowd, *launchers, banner]}


def ending_canvas():
    return {"name": "EndingCanvas", "layer": "UI", "components": [{"type": "Canvas", "sortOrder": 3}, full_screen()],
            "children": [{"name": "Ending", "active": False, "components": [
                centred((0, -160), (1100, 120)), {"type": "Image", "color": "#0b0f18c0", "raycastTarget": False},
                {"type": "AutoType", "txt": "EndingCanvas/Ending/Line", "story": ENDING, "Speed": 0.04,
                 "Fade_Obj": "WinDelay"}],
                "children": [text("Line", (0, 0), (1060, 100), font=30)]}]}


def controllers():
    def loop(length, curves):
        return {"length": length, "loop": True, "curves": curves}

    celebrate = {
        "clips": {
            "Hop": loop(0.6, [{"path": "Body", "property": "position",
                               "keys": [[0, [0, 0.9, 0]], [0.3, [0, 1.3, 0]], [0.6, [0, 0.9, 0]]]}]),
            "WaveR": loop(1, [{"path": "ArmR", "property": "euler",
                               "keys": [[0, [0, 0, 150]], [0.5, [0, 0, 110]], [1, [0, 0, 150]]]}]),
            "WaveL": loop(1, [{"path": "ArmL", "property": "euler",
                               "keys": [[0, [0, 0, -150]], [0.5, [0, 0, -110]], [1, [0, 0, -150]]]}]),
            "Sway": loop(1.2, [{"path": "Head", "property": "position",
                                "keys": [[0, [-0.1, 2.05, 0]], [0.6, [0.1, 2.05, 0]], [1.2, [-0.1, 2.05, 0]]]}]),
            "Spin": loop(2, [{"path": "", "property": "euler", "keys": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]),
        },
        "layers": [{"name": name, "default": "Null", "states": [{"name": "Null"}] + [
            {"name": s, "clip": s} for s in states]}
            for name, states in [("Base", []), ("UnderBody", ["Hop"]), ("RightArm", ["WaveR"]),
                                 ("LeftArm", ["WaveL"]), ("UpperBody", ["Sway"]), ("FullBody", ["Spin"])]],
    }
    moves = {
        "Dance1": [{"path": "ArmL", "property": "euler", "keys": [[0, [0, 0, -160]], [0.5, [0, 0, -120]], [1, [0, 0, -160]]]},
                   {"path": "ArmR", "property": "euler", "keys": [[0, [0, 0, 160]], [0.5, [0, 0, 120]], [1, [0, 0, 160]]]}],
        "Dance2": [{"path": "Body", "property": "position", "keys": [[0, [0, 0.9, 0]], [0.25, [0, 1.2, 0]], [0.5, [0, 0.9, 0]]]}],
        "Dance3": [{"path": "", "property": "euler", "keys": [[0, [0, -20, 0]], [0.6, [0, 20, 0]], [1.2, [0, -20, 0]]]}],
        "Dance4": [{"path": "Head", "property": "position", "keys": [[0, [0, 2.05, 0]], [0.4, [0, 2.25, 0]], [0.8, [0, 2.05, 0]]]},
                   {"path": "ArmR", "property": "euler", "keys": [[0, [0, 0, 90]], [0.8, [0, 0, 170]]]}],
    }
    dance = {
        "parameters": [{"name": "Counter", "type": "int", "default": 0}],
        "clips": {name: loop(max(k[0] for c in curves for k in c["keys"]), curves) for name, curves in moves.items()},
        "layers": [{"name": "Dance", "default": "Wait", "states": [
            {"name": "Wait", "transitions": [{"to": f"Dance{n}", "conditions": [
                {"param": "Counter", "op": "equals", "value": n}]} for n in range(1, 5)]}] + [
            {"name": f"Dance{n}", "clip": f"Dance{n}", "transitions": [{"to": "Wait", "conditions": [
                {"param": "Counter", "op": "notEqual", "value": n}]}]} for n in range(1, 5)]}],
    }
    banner = {
        "clips": {"Rise": {"length": 3, "curves": [
            {"path": "Board", "property": "position", "keys": [[0, [0, -6, 0]], [3, [0, 6, 0]]]}],
            "events": [{"time": 3, "op": "AnimEnd"}]}},
        "layers": [{"name": "Base", "states": [{"name": "Rise", "clip": "Rise"}]}],
    }
    return {"Celebrate": celebrate, "CrowdDance": dance, "EndBanner": banner}


def firework():
    return {"name": "Firework", "components": [
        {"type": "ParticleSystem", "looping": True, "duration": 1.6, "startLifetime": 1.4, "startSpeed": 9,
         "startSize": 0.5, "gravityModifier": 0.3, "maxParticles": 300, "rateOverTime": 0,
         "bursts": [{"time": 0.1, "count": 120}], "coneAngle": 90},
        {"type": "ParticleLook", "startColor": "#ffe080ff", "endColor": "#ff406000", "additive": True},
        {"type": "AudioSource", "clip": "explosion", "volume": 0.5, "minDistance": 20},
        {"type": "DestroyMeAfter", "DestroyAfter": 20}]}


def scene():
    objects = [
        {"name": "Sun", "euler": [20, 60, 0], "components": [{"type": "Light", "color": "#ffd9b0", "intensity": 0.7}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.3, 0.3, 0.4], "fog": True,
                                            "fogColor": "#3a3550", "fogStart": 60, "fogEnd": 260}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2.6, 2],
         "components": [{"type": "Camera", "farClip": 400, "backgroundColor": "#3a3550"},
                        {"type": "ChaseCamera", "distance": 7, "height": 2.4}, {"type": "AudioListener"}]},
        {"name": "Land", "children": [{"name": "Grass", "position": [60, -0.52, 50], "scale": [300, 1, 260],
                                       "components": [{"type": "BoxCollider"},
                                                      {"type": "Surface", "grip": 0.75, "rollingDrag": 0.08},
                                                      {"type": "MeshRenderer", "mesh": "Box", "color": "#4f6a45"}]}]},
        edge_walls(),
        roads(),
        square(),
        *[o for n, (x, z) in enumerate(TOWERS, start=1) for o in tower(n, x, z)],
        *checkpoints(),
        *gang_cars(),
        finale(),
        {"name": "Tally", "components": [{
            "type": "ItemOnDead", "increamentScore": True, "Items_Num": len(TOWERS) - 1,
            "ThisItem": [call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken")],
            "NoOfItems": [call("LevelManager", "GameManager", "Change_Task", "One tower left!")],
            "AllItem": [call("LevelManager", "GameManager", "timer", False), *gang("pause"),
                        call("LevelManager", "GameManager", "Change_Task", "The city is free!"),
                        call("Finale", "ActivateDeactive", "ObjectToActivate"),
                        call("Finale", "ActivateDeactive", "ObjectToDeActivate")]}]},
        switch("Finale", activate=["Celebration", "EndingCanvas/Ending"], deactivate=["Deadline"]),
        {"name": "WinDelay", "active": False, "components": [{"type": "WaitToWin"}]},
        {"name": "Deadline", "active": False, "components": [{"type": "TimedEvent", "waitTime": DEADLINE,
            "triggerEvent": [call("LevelManager", "GameManager", "timer", False),
                             call("LevelManager", "GameManager", "callLevelFail", "Dawn Broke: the Gang Got Away")]}]},
        switch("Begin", activate=["Deadline"]),
        {"name": "SpawnPoint", "position": [3, 0.1, 12]},
        {"template": "Car", "name": "PlayerCar", "active": False, "position": [3, 0.1, 12],
         "components": [{"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake",
                         "steerAxis": "Horizontal", "ebrakeAxis": "Jump"},
                        {"type": "Car_Position"}, {"type": "AirborneStuntDetector"}],
         "children": [{"name": "Launcher", "position": [0, 1.6, 3]}]},
        {"template": "HUD", "components": [{"type": "VehicleSelector", "vehicles": ["PlayerCar"],
                                            "spawnPoint": "SpawnPoint", "chaseCamera": "Main Camera"}],
         "overrides": [{"path": "InGame/Speed", "components": [{"type": "SpeedReadout", "selector": "HUD"}]},
                       {"path": "InGame/Objective", "components": [{"type": "ObjectivePointer", "selector": "HUD",
                                                                    "targets": pointer_targets()}]},
                       {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "total": 6,
                                                                          "word": "Tower"}]}]},
        ending_canvas(),
        story_pages(),
        {"name": "LevelManager", "components": [{
            "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
            "_go_Rocket1": "PlayerCar/Launcher", "_go_missile": "Missile", "levelEnemies": len(TOWERS),
            "Txt_Chapter": "CHAPTER 10", "Txt_LvlDescription":
                "The gang's six signal towers stand round the old square. Bring them down and the city is free.",
            "InstructionText": "Destroy the six towers with missiles",
            "Starting_Story": ["The last night. The gang holds the old square.",
                               "Six towers keep the city dark. Tonight they fall."],
            "Story": ["Aim the car at a tower and fire a missile with L or the fire button. Missiles fly "
                      "the way the car points. Bring all six down before dawn."],
            "GameStartEvent": [call("LevelManager", "GameManager", "timer", True),
                               call("LevelManager", "GameManager", "Change_Task", "Destroy the six towers"),
                               call("Begin", "ActivateDeactive", "ObjectToActivate"), *gang("play")],
            "_threeStars": 35, "_twoStars": 52}]},
    ]
    return {"scene": "Level-10", "objects": objects}


def write(rel, data):
    with open(os.path.join(ROOT, rel), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("scenes/Level-10.json", scene())
    for name, c in controllers().items():
        write(f"animations/{name}.json", c)
    write("templates/Firework.json", firework())


if __name__ == "__main__":
    main()
