#!/usr/bin/env python3
"""Writes content/scenes/Level-1.json ("First Call", the tutorial in the snow) and
content/scenes/Level-2.json ("Hot Pursuit", the police chase across town), both laid out on the
city kit's 20 m grid, with the templates Level-2 needs (its traffic car and the radar blip).
Run it again after changing a layout: python3 tools/make_levels_1_2.py"""
import json
import os

HERE = os.path.dirname(__file__)
SCENES = os.path.join(HERE, "..", "content", "scenes")
TEMPLATES = os.path.join(HERE, "..", "content", "templates")

TILE = 20
# Which sides of a kit road piece are open at heading 0 (see content/README.md, "The grid").
OPENINGS = {"RoadStraight": "NS", "RoadCurve": "SE", "RoadCrossing": "NESW", "RoadT": "NSE"}
TURN = "NESW"


def openings(piece, heading):
    """The open sides of a piece turned by `heading` (a quarter-turn multiple, clockwise)."""
    steps = heading // 90
    return {TURN[(TURN.index(side) + steps) % 4] for side in OPENINGS[piece]}


def box(name, position, scale, colour, solid=True, layer=None):
    o = {"name": name, "position": list(position), "scale": list(scale),
         "components": ([{"type": "BoxCollider"}] if solid else []) +
                       [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]}
    if layer:
        o["layer"] = layer
    return o


def roads(tiles, bank_colour, bank_height):
    """The road tiles, and a bank along every tile side that is not an opening, so the route can
    only be left where the map means it to be."""
    pieces, banks = [], []
    for x, z, piece, heading in tiles:
        name = "%s_%d_%d" % (piece, x, z)
        placed = {"template": "city/" + piece, "name": name, "position": [x, 0, z]}
        if heading:
            placed["euler"] = [0, heading, 0]
        pieces.append(placed)
        open_sides = openings(piece, heading)
        for side in "NESW":
            if side in open_sides:
                continue  # joins the next tile, or is closed by the level's own barrier
            edge = TILE / 2 + 0.4
            if side in "NS":
                pos = (x, bank_height / 2, z + (edge if side == "N" else -edge))
                scale = (TILE + 1.6, bank_height, 0.8)
            else:
                pos = (x + (edge if side == "E" else -edge), bank_height / 2, z)
                scale = (0.8, bank_height, TILE + 1.6)
            banks.append(box("Bank%s_%d_%d" % (side, x, z), pos, scale, bank_colour))
    return {"name": "Roads", "children": pieces}, {"name": "Banks", "children": banks}


def gate(ident, position, heading, colour, width, total, task, unlock=None, active=True):
    """A checkpoint across the road and both pavements: scores, flashes, and opens the next."""
    events = [{"target": "LevelManager", "type": "GameManager", "op": "Score", "arg": 1},
              {"target": "LevelManager", "type": "GameManager", "op": "Change_Task", "arg": task},
              {"target": "HUD/InGame/CheckpointFlash", "type": "CheckpointFlash", "op": "Taken"}]
    if unlock:
        events.append({"target": unlock, "type": "ActivateDeactive", "op": "ObjectToActivate"})
    half = width / 2 - 0.3
    o = {"name": "_Trigger", "id": ident, "position": list(position),
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, 4, 2], "center": [0, 1.5, 0]},
                        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": events},
                        {"type": "RespawnTrigger"}],
         "children": [
             {"name": "PostLeft", "position": [-half, 1.5, 0], "scale": [0.4, 3, 0.4],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]},
             {"name": "PostRight", "position": [half, 1.5, 0], "scale": [0.4, 3, 0.4],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]},
             {"name": "Banner", "position": [0, 3.2, 0], "scale": [width - 0.6, 0.5, 0.2],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]}]}
    if heading:
        o["euler"] = [0, heading, 0]
    if not active:
        o["active"] = False
    return o


def unlocker(name, objects):
    """An always-shown switch a gate's event calls to show the next volume of the route."""
    return {"name": name, "components": [{"type": "ActivateDeactive", "ActivaeObjects": objects}]}


def finish(name, position, size, centre, task, active=True):
    o = {"name": name, "position": list(position),
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": size, "center": centre},
                        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                            {"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": False},
                            {"target": "LevelManager", "type": "GameManager", "op": "Change_Task", "arg": task},
                            {"target": "LevelManager", "type": "GameManager", "op": "FinishLine"},
                            {"target": "LevelManager", "type": "GameManager", "op": "callLevelComplete",
                             "arg": 1.0}]}]}
    if not active:
        o["active"] = False
    return o


def ui(name, anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5), extra=(), children=(), active=True):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                         "pivot": list(pivot), "anchoredPosition": list(position), "size": list(size)}] +
                       list(extra),
         "children": list(children)}
    if not active:
        o["active"] = False
    return o


def text(name, value, size, alignment="MiddleCenter", colour="#ffffff", rect=((0, 0), (1, 1), (-60, -60))):
    return ui(name, rect[0], rect[1], rect[2],
              extra=[{"type": "Text", "text": value, "fontSize": size, "alignment": alignment, "color": colour}])


def story_canvas():
    """The opening narration (typed line under line, then the level-start panel) and the
    instruction pages (a page a Next press; the last Next shows the in-level HUD and starts play).
    The canvas lies under the HUD's, so the level-start panel and the fade cover the narration."""
    narration = ui("Narration", (0, 0), (1, 1), (0, 0),
                   extra=[{"type": "Image", "color": "#0b1118e8"},
                          {"type": "Start_Screen", "UC": "HUD", "txt": "Story/Narration/Text",
                           "FadeObj": "HUD/Level_Start"}],
                   children=[text("Text", "", 34, "UpperLeft", "#e8eef5", ((0, 0), (1, 1), (-200, -160)))])
    next_button = ui("NextPage", (1, 0), (1, 0), (220, 90), (-40, 40), (1, 0),
                     extra=[{"type": "Image", "color": "#2e86de"},
                            {"type": "Button", "onClick": [
                                {"target": "Story/Pages", "type": "Instructions", "op": "Btn_Next"}]}],
                     children=[text("Label", "NEXT", 34, rect=((0, 0), (1, 1), (0, 0)))])
    pages = ui("Pages", (0.5, 0.5), (0.5, 0.5), (900, 380), active=False,
               extra=[{"type": "Image", "color": "#0b1118e0"},
                      {"type": "Instructions", "UC": "HUD", "txt": "Story/Pages/Text", "NextBtn": "Story/Pages/NextPage",
                       "ObjectToActivate": ["HUD/InGame"], "ObjectToDeActivate": [], "invokeGameStart": True}],
               children=[text("Text", "", 32, "UpperLeft", "#e8eef5", ((0, 0), (1, 1), (-80, -140))), next_button])
    return {"name": "Story", "layer": "UI",
            "components": [{"type": "Canvas", "sortOrder": -1},
                           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}],
            "children": [narration, pages]}


def story_switch():
    """The level-start panel's START opens the instruction pages instead of starting play."""
    return {"name": "StoryFlow", "components": [{"type": "ActivateDeactive", "ActivaeObjects": ["Story/Pages"],
                                                 "DeActivaeObjects": ["HUD/Level_Start", "Story/Narration"]}]}


def hud(vehicles, spawn, targets, total, extra_overrides=()):
    start_opens_pages = {"path": "Level_Start/Panel_Anim/Start", "components": [{"type": "Button", "onClick": [
        {"target": "StoryFlow", "type": "ActivateDeactive", "op": "ObjectToActivate"},
        {"target": "StoryFlow", "type": "ActivateDeactive", "op": "ObjectToDeActivate"}]}]}
    return {"template": "HUD",
            "components": [{"type": "VehicleSelector", "vehicles": vehicles, "spawnPoint": spawn,
                            "chaseCamera": "Main Camera"}],
            "overrides": [{"path": "InGame/Fire", "active": False},
                          {"path": "InGame", "active": False},
                          {"path": "Level_Start", "active": False},
                          start_opens_pages,
                          {"path": "InGame/Objective", "components": [{"type": "ObjectivePointer", "targets": targets}]},
                          {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "total": total}]}]
            + list(extra_overrides)}


def player_car(position, euler=0, children=()):
    car = {"template": "Car", "name": "PlayerCar", "active": False, "position": list(position),
           "components": [{"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake",
                           "steerAxis": "Horizontal", "ebrakeAxis": "Jump"},
                          {"type": "Car_Position"}, {"type": "AirborneStuntDetector"}],
           "children": [{"name": "Launcher", "position": [0, 1.6, 2.5]}] + list(children)}
    if euler:
        car["euler"] = [0, euler, 0]
    return car


def pine(name, x, z):
    return {"name": name, "position": [x, 0, z], "children": [
        {"name": "Trunk", "position": [0, 0.6, 0], "scale": [0.5, 1.2, 0.5],
         "components": [{"type": "BoxCollider"},
                        {"type": "MeshRenderer", "mesh": "Box", "color": "#5b4130"}]},
        {"name": "Needles", "position": [0, 3.0, 0], "scale": [2.6, 3.6, 2.6],
         "components": [{"type": "MeshRenderer", "mesh": "Cone", "color": "#2f5a3c"}]},
        {"name": "Snowcap", "position": [0, 4.6, 0], "scale": [1.3, 1.0, 1.3],
         "components": [{"type": "MeshRenderer", "mesh": "Cone", "color": "#f4f7fa"}]}]}


def bonfire(position):
    return {"name": "Bonfire", "position": list(position),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 4, 6], "center": [0, 1.5, 0]},
                           {"type": "FirePlaceTriggers", "tagsToDetect": ["Player"]},
                           {"type": "AudioSource", "clip": "fire_crackle", "loop": True, "minDistance": 5,
                            "maxDistance": 120}],
            "children": [
                {"name": "Logs", "position": [0, 0.3, 0], "scale": [2.4, 0.6, 2.4],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#4a3020"}]},
                {"name": "FlameA", "position": [-0.8, 1.5, -1], "scale": [1.4, 2.6, 1.4],
                 "components": [{"type": "MeshRenderer", "mesh": "Cone", "color": "#ff7a1a", "emissive": [1, 0.45, 0.1]}]},
                {"name": "FlameB", "position": [0.9, 1.3, 0.8], "scale": [1.2, 2.2, 1.2],
                 "components": [{"type": "MeshRenderer", "mesh": "Cone", "color": "#ffb020", "emissive": [1, 0.6, 0.1]}]},
                {"name": "FlameC", "position": [0, 1.9, 0], "scale": [1.6, 3.4, 1.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Cone", "color": "#ff5010", "emissive": [1, 0.3, 0.05]}]}]}


# ---------------------------------------------------------------------------------------------
# Level-1 "First Call": north from the depot, right at the T-junction, east through the second
# gate, left round the bend (the bonfire burns in its outer corner) and north to the station.

L1_TILES = [
    (0, -20, "RoadStraight", 0), (0, 0, "RoadStraight", 0), (0, 20, "RoadT", 0), (0, 40, "RoadStraight", 0),
    (20, 20, "RoadStraight", 90), (40, 20, "RoadCurve", 180), (40, 40, "RoadStraight", 0),
    (40, 60, "RoadStraight", 0),
]


def level1():
    snow = {"type": "Surface", "grip": 0.6, "rollingDrag": 0.03}
    road_tiles, banks = roads(L1_TILES, "#f4f7fa", 1.0)
    # The open ends: barriers at the depot behind the start and at the dead end north of the T.
    banks["children"] += [box("DepotWall", (0, 1, -30.4), (21.6, 2, 0.8), "#8a8f96"),
                          box("DeadEnd", (0, 0.5, 50.4), (21.6, 1, 0.8), "#f4f7fa")]
    blocks = {"name": "Blocks", "children": [
        {"template": "city/Pavement", "name": "StationLot", "position": [40, 0, 80]},
        {"template": "city/FireStation", "name": "Station", "position": [40, 0, 80]},
        {"template": "city/Pavement", "name": "Yard", "position": [20, 0, 0]},
        {"template": "city/BuildingMedium", "position": [20, 0, 0]},
        {"template": "city/Pavement", "name": "Corner", "position": [20, 0, 40]},
        {"template": "city/BuildingLong", "position": [20, 0, 42],
         "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#8c6f5a"}]}]},
        {"template": "city/BuildingSmall", "position": [-20, 0, 10]},
        {"template": "city/BuildingTall", "position": [-22, 0, 40]},
        {"template": "city/LampPost", "position": [-7.5, 0, -10], "euler": [0, 90, 0]},
        {"template": "city/LampPost", "position": [47.5, 0, 50], "euler": [0, 270, 0]},
        {"template": "city/TrafficCone", "position": [-3, 0, 46]},
        {"template": "city/TrafficCone", "position": [0, 0, 46]},
        {"template": "city/TrafficCone", "position": [3, 0, 46]},
    ]}
    scenery = {"name": "Scenery", "children": [pine("Pine%d" % i, x, z) for i, (x, z) in enumerate(
        [(-16, -22), (14, -26), (-18, 24), (62, 14), (64, 44), (58, 62), (22, 62), (-14, 58), (30, -14)])]}
    objects = [
        {"name": "Sun", "euler": [40, -30, 0], "components": [{"type": "Light", "color": "#f2f5ff", "intensity": 0.9}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.5, 0.53, 0.58], "fog": True,
                                            "fogColor": "#cfd8e2", "fogStart": 25, "fogEnd": 170}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.6, -31],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 400, "backgroundColor": "#cfd8e2"},
                        {"type": "ChaseCamera", "distance": 7, "height": 2.4}, {"type": "AudioListener"}],
         "children": [{"name": "Snow Mobile Medium", "position": [0, 6, 9], "euler": [90, 0, 0], "components": [
             {"type": "ParticleSystem", "looping": True, "startLifetime": 3, "startSpeed": 2.5, "startSize": 0.08,
              "gravityModifier": 0.03, "maxParticles": 1200, "rateOverTime": 350, "coneAngle": 10, "coneRadius": 12},
             {"type": "ParticleLook", "startColor": "#ffffffe0", "endColor": "#ffffff80"},
             {"type": "ActivateDeactivateRainSnow"},
             {"type": "AudioSource", "clip": "wind", "loop": True, "spatial": False, "volume": 0.5}]}]},
        {"name": "Ground", "position": [20, -0.52, 30], "scale": [140, 1, 140],
         "components": [{"type": "BoxCollider"}, snow, {"type": "MeshRenderer", "mesh": "Box", "color": "#eef2f6"}]},
        road_tiles, banks, blocks, scenery,
        box("WallWest", (-50, 1.5, 30), (1, 3, 140), "#c9d2dc"), box("WallEast", (90, 1.5, 30), (1, 3, 140), "#c9d2dc"),
        box("WallSouth", (20, 1.5, -40), (140, 3, 1), "#c9d2dc"), box("WallNorth", (20, 1.5, 100), (140, 3, 1), "#c9d2dc"),
        {"name": "SpawnPoint", "position": [3, 0.1, -24]},
        player_car((3, 0.1, -24)),
        gate("checkpoint1", (0, 0, 0), 0, "#2e86de", 20, 2, "Checkpoint 1 of 2: turn right at the junction",
             unlock="OpenGate2"),
        gate("checkpoint2", (20, 0, 20), 90, "#2e86de", 20, 2, "Checkpoint 2 of 2: on to the station",
             unlock="OpenStation", active=False),
        unlocker("OpenGate2", ["checkpoint2"]),
        unlocker("OpenStation", ["StationFinish"]),
        bonfire((46, 0, 14)),
        finish("StationFinish", (40, 0, 68), [20, 6, 6], [0, 2, 0], "You made it!", active=False),
        hud(["PlayerCar"], "SpawnPoint", ["checkpoint1", "checkpoint2", "StationFinish"], 2),
        {"name": "LevelManager", "components": [{
            "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
            "_go_Rocket1": "PlayerCar/Launcher", "_go_missile": "Missile", "levelEnemies": 2,
            "Txt_Chapter": "CHAPTER 1",
            "Txt_LvlDescription": "First Call: snow has cut the town off, and the fire station waits for its new driver.",
            "InstructionText": "Drive to the fire station",
            "Starting_Story": ["Snow fell all night on the town.",
                               "The fire station has called for a driver.",
                               "Take the car from the depot and get it there."],
            "Story": ["Hold the right pedal to drive, the left one to brake and reverse. W and S on a keyboard.",
                      "The arrows steer left and right (A and D). Ease off the pedal before a turn: the snow is slippery.",
                      "WHEEL swaps the arrows for a steering wheel: drag it round to steer.",
                      "The tilt switch steers by tilting the device, with its own pedals.",
                      "Take the blue gates in order. RESPAWN (or E) puts you back at the last one. Keep clear of fires!"],
            "GameStartEvent": [{"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": True},
                               {"target": "LevelManager", "type": "GameManager", "op": "Change_Task",
                                "arg": "Drive through the blue gate ahead"}],
            "_threeStars": 18, "_twoStars": 27}]},  # the winning run: 14.7 s
        story_canvas(), story_switch(),  # after the level manager: the narration reads its lines
    ]
    return {"scene": "Level-1", "objects": objects}


def write(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def main():
    write(os.path.join(SCENES, "Level-1.json"), level1())


if __name__ == "__main__":
    main()
