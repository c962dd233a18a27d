#!/usr/bin/env python3
"""Writes content/scenes/Level-5.json, "Demolition", and the cut scene's animation controllers
(content/animations/Demolition*.json).

The player follows the old truck up the main road (it stops at the lights; run into it and the
level fails) to the demolition yard east of the road. Entering the yard gate starts the cut scene:
a camera flies in, the foreman walks to the plunger, pushes it and the truck blows up on cue, with
captions; Return or SKIP ends it early (the truck still goes up). Then the fuel store is about to
go: the player has ESCAPE_TIME seconds to reach the clear line up the road, or fails.
Run it again after changing the layout: python3 tools/make_level5.py"""
from level_parts import (ROAD_TOP, box, button, call, checkpoint, full_screen, gm, grass, hud, level_manager, piece,
                         player_car, rect, resting_prop, sky, story_canvas, switch, text, write_controller,
                         write_scene)

ROAD_END = 300          # the last road tile's middle (z)
YARD_GATE_Z = 196       # across the road, just short of the yard's entrance
CLEAR_Z = 270           # the clear line
ESCAPE_TIME = 10        # seconds from the end of the cut scene
TRUCK_PARK = (28, 0.1, 214)
BLAST_DELAY = 4.0       # seconds from the gate to the blast: the plunger goes down at this moment


def roads():
    tiles = [piece("RoadStraight", f"Main{z}", 0, z) for z in range(0, ROAD_END + 1, 20)]
    return {"name": "Roads", "children": tiles}


def blocks():
    parts = []
    # The yard: four paved tiles east of the road, fenced on its far sides.
    for x in (20, 40):
        for z in (200, 220):
            parts.append(piece("Pavement", f"Yard{x}_{z}", x, z))
    parts += [piece("Fence", f"YardFenceN{i}", 16 + 4 * i, 229) for i in range(7)]
    parts += [box("FuelStore", [42, 2, 204], [6, 4, 8], "#b8c2c8"),
              box("FuelStoreSign", [38.9, 2.8, 204], [0.2, 1, 4], "#e0a020", solid=False, emissive=[0.4, 0.25, 0])]
    # Buildings along the west side and the east side south of the yard, every 20 m.
    kinds = ["BuildingSmall", "BuildingMedium", "BuildingLong", "BuildingTall"]
    for i, z in enumerate(range(20, 300, 40)):
        parts.append(piece("Pavement", f"West{z}", -20, z))
        parts.append(piece(kinds[i % 4], f"WestHouse{z}", -20, z, heading=90))
        if z < 180:
            parts.append(piece("Pavement", f"East{z}", 20, z))
            parts.append(piece(kinds[(i + 2) % 4], f"EastHouse{z}", 20, z, heading=270))
    # Lights at the crossing where the truck stops.
    parts += [box("LightPole", [7.5, 2.2, 100], [0.25, 4.4, 0.25], "#30343a"),
              box("LightRed", [7.5, 4.2, 99.8], [0.5, 0.5, 0.2], "#ff3020", solid=False, emissive=[1, 0.1, 0.05])]
    return {"name": "Blocks", "children": parts}


def props():
    ends = [resting_prop("Barrier", f"BarrierN{i}", -3 + 3 * i, ROAD_END + 8, ROAD_TOP) for i in range(3)]
    ends += [resting_prop("Barrier", f"BarrierS{i}", -3 + 3 * i, -8, ROAD_TOP) for i in range(3)]
    # Solid walls beyond the barriers, so that nobody leaves the map.
    ends += [box("WallNorth", [0, 1.5, ROAD_END + 14], [40, 3, 2], "#8a8f96"),
             box("WallSouth", [0, 1.5, -14], [40, 3, 2], "#8a8f96")]
    return {"name": "Props", "children": ends}


def truck_path():
    points = [(3, z) for z in range(30, 100, 20)]
    points += [(3, 100), (3, 120), (3, 150), (3, 180), (3, 194), (7, 202), (14, 208), (22, 212), (TRUCK_PARK[0], 214)]
    children = []
    for i, (x, z) in enumerate(points):
        w = {"name": f"T{i}", "position": [x, 0, z]}
        if (x, z) == (3, 100):  # the lights: a stop of 3 s
            w["components"] = [{"type": "Waypoint", "stop": True, "waitTime": 3}]
        children.append(w)
    return {"name": "PathTruck", "children": children}


def old_truck():
    """The truck the player escorts; touching it fails."""
    return {"template": "Truck", "name": "OldTruck", "tag": "Untagged", "position": [3, 0.1, 22],
            "components": [
                {"type": "WaypointDriver", "path": "PathTruck", "loop": False, "driveOnStart": False,
                 "targetSpeed": 11, "cornerSpeed": 5},
                {"type": "OnCollisionSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                    gm("timer", False), gm("callLevelFail", "You Hit the Truck")]}],
            "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#7d6a4a"}]}]}


def figure(name, position, shirt):
    return {"name": name, "position": list(position), "children": [
        box("Legs", [0, 0.45, 0], [0.45, 0.9, 0.3], "#2b3140", solid=False),
        box("Shirt", [0, 1.25, 0], [0.55, 0.7, 0.35], shirt, solid=False),
        box("Head", [0, 1.8, 0], [0.3, 0.3, 0.3], "#e0b090", solid=False),
        box("Helmet", [0, 2.0, 0], [0.36, 0.12, 0.36], "#f0c020", solid=False)]}


def cut_scene():
    """The rig is placed at the truck's parking place by `Starting_Anim`; all its clips are local to it."""
    camera = {"name": "CutCam", "position": [-30, 12, -30], "euler": [14, 45, 0],
              "components": [{"type": "Camera", "depth": 5, "fieldOfView": 55, "farClip": 400,
                              "backgroundColor": "#a9c8e8"},
                             {"type": "Animator", "controller": "DemolitionCam"},
                             {"type": "CutSceneAnimator", "InitialAnim": True, "AnimSpeed": 1},
                             # The blast shakes the picture, and the shake settles 2.5 s later.
                             {"type": "CutSceneAnimEvent", "EventName": "Shake", "Value": 1, "WaitTime": BLAST_DELAY},
                             {"type": "CutSceneStopAnim", "TimeToStop": BLAST_DELAY + 2.5}]}
    foreman = figure("Foreman", [-14, 0, -4], "#e06020")
    foreman["components"] = [{"type": "Animator", "controller": "DemolitionForeman"},
                             {"type": "CutSceneAnimator", "InitialAnim": True, "AnimSpeed": 1,
                              "AnimToPlay": ["CutScene/Rig/Plunger"]}]
    plunger = {"name": "Plunger", "position": [-12, 0, -10],
               "components": [{"type": "Animator", "controller": "DemolitionPlunger"},
                              {"type": "CutSceneAnimator", "InitialAnim": False, "AnimSpeed": 1}],
               "children": [box("Case", [0, 0.35, 0], [0.8, 0.7, 0.6], "#c03020", solid=False),
                            {"name": "Handle", "position": [0, 1.1, 0], "children": [
                                box("Rod", [0, 0, 0], [0.08, 0.8, 0.08], "#30343a", solid=False),
                                box("Grip", [0, 0.4, 0], [0.7, 0.1, 0.1], "#30343a", solid=False)]},
                            {"name": "Beacon", "position": [0.3, 0.8, 0],
                             "components": [{"type": "Animator", "controller": "DemolitionBeacon"},
                                            # The beacon stops turning the moment the charge goes off.
                                            {"type": "CutSceneStopAnim", "TimeToStop": BLAST_DELAY}],
                             "children": [box("Lamp", [0.12, 0, 0], [0.14, 0.14, 0.14], "#ffb020", solid=False,
                                              emissive=[1, 0.6, 0.1])]}]}
    rig = {"name": "Rig", "components": [{"type": "Starting_Anim", "CutScene": "CutScene/Rig",
                                          "spawnPoint": "TruckParking"}],
           "children": [camera, foreman, plunger]}
    demo_truck = {"template": "Truck", "name": "DemoTruck", "tag": "Untagged", "position": list(TRUCK_PARK),
                  "euler": [0, 90, 0],
                  "components": [{"type": "Rigidbody", "isKinematic": True},
                                 {"type": "Vehicle", "uprightAfter": 0},  # the wreck stays where it lands
                                 {"type": "TruckExplode", "TimeToWait": BLAST_DELAY, "ExplosionObj": "CutScene/Blast",
                                  "Fire": "CutScene/Fire", "ObjectsToActivate": ["CutScene/Smoke"],
                                  "ObjectsToDeactivate": ["CutScene/Blast"]}],
                  "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#7d6a4a"}]}]}
    bx, _, bz = TRUCK_PARK
    blast = {"name": "Blast", "active": False, "position": [bx, 1.5, bz], "children": [
        box("Ball", [0, 1, 0], [7, 6, 7], "#ff9030", solid=False, emissive=[1, 0.55, 0.1], mesh="Sphere"),
        box("Core", [0, 1.5, 0], [4, 4, 4], "#fff0a0", solid=False, emissive=[1, 0.9, 0.5], mesh="Sphere"),
        {"name": "Sparks", "components": [
            {"type": "ParticleSystem", "looping": False, "startLifetime": 1.5, "startSpeed": 14,
             "startSize": 0.4, "gravityModifier": 0.6, "maxParticles": 200, "duration": 0.3,
             "rateOverTime": 500, "coneAngle": 80, "coneRadius": 1},
            {"type": "ParticleLook", "startColor": "#ffd060ff", "endColor": "#ff402000"}]}]}
    fire = {"name": "Fire", "active": False, "position": [bx, 0, bz], "children": [
        box("FlameA", [-1, 1.2, 0], [1.6, 2.4, 1.6], "#ff7b22", solid=False, emissive=[0.9, 0.35, 0.05], mesh="Cone"),
        box("FlameB", [1.2, 1.0, 0.6], [1.3, 2.0, 1.3], "#ffb020", solid=False, emissive=[0.9, 0.55, 0.1], mesh="Cone"),
        {"name": "Crackle", "components": [{"type": "AudioSource", "clip": "fire_crackle", "loop": True,
                                            "minDistance": 5, "maxDistance": 120}]}]}
    smoke = {"name": "Smoke", "active": False, "position": [bx, 2, bz], "components": [
        {"type": "ParticleSystem", "looping": True, "startLifetime": 5, "startSpeed": 2.5, "startSize": 2.2,
         "gravityModifier": -0.05, "maxParticles": 120, "rateOverTime": 18, "coneAngle": 15, "coneRadius": 2},
        {"type": "ParticleLook", "startColor": "#40404090", "endColor": "#80808000"}]}
    return {"name": "CutScene", "active": False, "children": [rig, demo_truck, blast, fire, smoke]}


def cut_scene_ui():
    captions = ["The old truck has carried its last load.",
                "Stand clear. Three, two, one...",
                "The fuel store is next. Get out of the yard!"]
    fade = {"name": "Fade", "active": False,
            "components": [full_screen(), {"type": "Image", "color": "#000000", "raycastTarget": False},
                           {"type": "CutSceneFade",
                            "ObjectToactivate": ["HUD/InGame", "BlastZone", "EscapeTimer", "ClearLine"],
                            "ObjectToDeactivate": ["CutScene/Rig", "CutSceneUI/Caption", "CutSceneUI/Skip",
                                                   "CutSceneUI/BarTop", "CutSceneUI/BarBottom"],
                            "Win": False}]}
    caption = text("Caption", [0.1, 0.11], [0.9, 0.24], [0, 0], font=32, alignment="MiddleCenter")
    caption["components"].append({"type": "CutSceneStory", "txt": "CutSceneUI/Caption", "Story": captions,
                                  "ObjectsToActivate": ["CutSceneUI/Fade"]})
    skip = button("Skip", [1, 1], [170, 64], [-105, -52], "SKIP", [call("CutSceneUI/Skip", "CutScene_Skip", "Btn_Skip")],
                  color="#303840")
    skip["components"].append({"type": "CutScene_Skip", "FadeObj": "CutSceneUI/Fade"})
    bars = [{"name": "BarTop", "components": [rect([0, 1], [1, 1], [0, 70], [0, 0], pivot=[0.5, 1]),
                                              {"type": "Image", "color": "#000000", "raycastTarget": False}]},
            {"name": "BarBottom", "components": [rect([0, 0], [1, 0], [0, 70], [0, 0], pivot=[0.5, 0]),
                                                 {"type": "Image", "color": "#000000", "raycastTarget": False}]}]
    return {"name": "CutSceneUI", "active": False,
            "components": [{"type": "Canvas", "sortOrder": 4}, full_screen()],
            "children": bars + [caption, skip, fade]}


def mission_volumes():
    bx, _, bz = TRUCK_PARK
    gate = {"name": "YardGate", "position": [0, 0, YARD_GATE_Z], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [16, 4, 3], "center": [0, 1.5, 0]},
        # The log says who came through the gate and in which order, the truck and then the player;
        # ahead of the relay, which switches the gate off as the player arrives.
        {"type": "OtherColliderGameobjectName"},
        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
            gm("Change_Task", "Watch the truck go up"),
            call("Switches/StartCutScene", "ActivateDeactive", "ObjectToActivate"),
            call("Switches/StartCutScene", "ActivateDeactive", "ObjectToDeActivate")]}]}
    zone = {"name": "BlastZone", "active": False, "position": [bx - 8, 0.03, bz], "scale": [70, 0.04, 70],
            "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": "#d0302060"}]}
    # The fuel store goes up ESCAPE_TIME seconds after the cut scene: anyone still near fails.
    timer = {"name": "EscapeTimer", "active": False, "components": [
        {"type": "TimedEvent", "waitTime": 0, "triggerEvent": [gm("Change_Task", f"Get clear: {ESCAPE_TIME} s!")]},
        {"type": "TimedEvent", "waitTime": ESCAPE_TIME, "triggerEvent": [
            gm("timer", False), gm("callLevelFail", "Caught in the Blast")]}]}
    clear = {"name": "ClearLine", "active": False, "position": [0, 0, CLEAR_Z], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [16, 4, 3], "center": [0, 1.5, 0]},
        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
            call("Switches/Escaped", "ActivateDeactive", "ObjectToDeActivate"),
            gm("timer", False), gm("Change_Task", "Clear of the blast!"), gm("FinishLine"),
            gm("callLevelComplete", 1.0)]}],
        "children": [box("Line", [0, 0.03, 0], [12, 0.05, 1.2], "#f5f6fa", solid=False, emissive=[0.2, 0.2, 0.2])]}
    switches = {"name": "Switches", "children": [
        switch("StartCutScene", on=["CutScene", "CutSceneUI"], off=["OldTruck", "HUD/InGame", "YardGate"]),
        switch("Escaped", off=["EscapeTimer"])]}
    return [{"name": "TruckParking", "position": list(TRUCK_PARK)}, gate, zone, timer, clear, switches]


def controllers():
    write_controller("DemolitionCam", {
        "parameters": [{"name": "Shake", "type": "float", "default": 0}],
        "clips": {
            "Approach": {"length": 3.5, "curves": [
                {"property": "position", "keys": [[0, [-30, 12, -30]], [3.5, [-17, 5, -15]]]},
                {"property": "euler", "keys": [[0, [14, 45, 0]], [3.5, [8, 48, 0]]]}]},
            "Hold": {"length": 1, "curves": [
                {"property": "position", "keys": [[0, [-17, 5, -15]]]}]},
            "Shake": {"length": 0.3, "loop": True, "curves": [
                {"property": "position", "keys": [[0, [-17, 5, -15]], [0.075, [-16.6, 5.3, -15]],
                                                  [0.15, [-17.3, 4.8, -14.8]], [0.225, [-16.8, 5.2, -15.2]],
                                                  [0.3, [-17, 5, -15]]]}]}},
        "layers": [{"name": "Base", "default": "Approach", "states": [
            {"name": "Approach", "clip": "Approach", "transitions": [
                {"to": "Shake", "conditions": [{"param": "Shake", "op": "greater", "value": 0.5}]},
                {"to": "Hold", "exitTime": 1}]},
            {"name": "Hold", "clip": "Hold", "transitions": [
                {"to": "Shake", "conditions": [{"param": "Shake", "op": "greater", "value": 0.5}]}]},
            {"name": "Shake", "clip": "Shake"}]}]})
    # The foreman walks to the plunger; at the end of his walk he hands over to it.
    write_controller("DemolitionForeman", {
        "clips": {"Walk": {"length": 2.2, "curves": [
            {"property": "position", "keys": [[0, [-14, 0, -4]], [2.2, [-12.8, 0, -9.3]]]},
            {"property": "euler", "keys": [[0, [0, 160, 0]], [2.2, [0, 170, 0]]]}],
            "events": [{"time": 2.2, "op": "AnimStop"}]}},
        "layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]}]})
    # The plunger waits switched off from its first step until the foreman's hand-over, then goes down
    # at the moment of the blast.
    write_controller("DemolitionPlunger", {
        "clips": {"Push": {"curves": [
            {"path": "Handle", "property": "position", "keys": [[0, [0, 1.1, 0]], [1.2, [0, 1.1, 0]], [1.8, [0, 0.75, 0]]]}],
            "events": [{"time": 0, "op": "Initial"}]}},
        "layers": [{"name": "Base", "states": [{"name": "Push", "clip": "Push"}]}]})
    write_controller("DemolitionBeacon", {
        "clips": {"Spin": {"length": 0.6, "loop": True, "curves": [
            {"property": "euler", "keys": [[0, [0, 0, 0]], [0.6, [0, 360, 0]]]}]}},
        "layers": [{"name": "Base", "states": [{"name": "Spin", "clip": "Spin"}]}]})


NARRATION = ["The old yard truck has done forty years.",
             "Today it goes out with a bang."]
PAGES = ["Follow the old truck to the demolition yard. Keep your distance: touch it and the job is off.",
         "When it has blown up, the fuel store is next: drive clear up the road before it goes."]


def main():
    controllers()
    objects = sky() + [
        {"name": "Land", "children": [grass("Grass", (10, 150), (140, 340))]},
        roads(), blocks(), props(), truck_path(),
    ] + player_car((3, 0.1, 4)) + [
        old_truck(),
        checkpoint("checkpoint1", (0, 0.1, 70), 1, 2),
        checkpoint("checkpoint2", (0, 0.1, 150), 2, 2),
    ] + mission_volumes() + [
        cut_scene(), cut_scene_ui(),
        hud(["checkpoint1", "checkpoint2", "YardGate", "ClearLine"], 2),
        level_manager("Chapter 5: Demolition",
                      "The old truck makes its last trip. See it safely to the yard, watch it go up, then get clear.",
                      "Follow the old truck", "Follow the truck to the yard", 2, 46, 70, NARRATION, PAGES,
                      [call("OldTruck", "WaypointDriver", "startDriving")]),
        story_canvas(),  # after the HUD and the level manager, whose lines it types
    ]
    print(write_scene("Level-5", objects))


if __name__ == "__main__":
    main()
