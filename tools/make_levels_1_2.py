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


def roads(tiles, bank_colour, bank_height, with_banks=True):
    """The road tiles, and (with `with_banks`) a bank along every tile side that is not an
    opening, so the route can only be left where the map means it to be."""
    pieces, banks = [], []
    for x, z, piece, heading in tiles:
        name = "%s_%d_%d" % (piece, x, z)
        placed = {"template": "city/" + piece, "name": name, "position": [x, 0, z]}
        if heading:
            placed["euler"] = [0, heading, 0]
        pieces.append(placed)
        open_sides = openings(piece, heading) if with_banks else set("NESW")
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


# ---------------------------------------------------------------------------------------------
# Level-2 "Hot Pursuit": across a downtown of five roads north-south and four east-west, 100 m
# apart, with solid blocks between them, so the car keeps to the streets. The car starts at the
# south end of the west road heading north; the safe garage stands beyond the town's north-east
# corner, more than a kilometre of driving away. Three checkpoints mark the way (west road, main avenue, market
# street), each with a choice of streets to the next; three police cars patrol the blocks the
# route passes and chase what they see; traffic circles the main avenue and the market street; a
# roadblock shuts the middle road north of the market, the straight way to the garage.

L2_BLOCK = 100  # from one road's middle to the next
L2_X = [0, 100, 200, 300, 400]  # the north-south roads: west road, ..., main avenue, ..., east road
L2_Z = [0, 100, 200, 300]  # the east-west roads: south road, market street, ..., north road
L2_SPUR = (420, 300)  # the tile from the east road's top to the garage lot
L2_GARAGE = (440, 0, 300)
L2_SIDES = {"N": (0, TILE), "S": (0, -TILE), "E": (TILE, 0), "W": (-TILE, 0)}
L2_ROADBLOCK = (300, 250)  # the fourth road north-south, between the 200 m road and the north road
# Patrol rings (road middles x0, z0, x1, z1, clockwise), each round a block the route passes: the
# west road's middle stretch, the main avenue's north end, the east end of the market.
L2_PATROLS = {"Police0": (0, 100, 100, 200, True), "Police1": (100, 200, 200, 300, False),
              "Police2": (300, 100, 400, 200, True)}
L2_TRAFFIC = (200, 100, 400, 200, True)  # the loop of the main avenue, the market street and the east road


def grid_tiles():
    """Every road tile of the town, with the piece and heading whose openings meet its neighbours."""
    cells = set()
    for x in L2_X:
        for z in range(L2_Z[0], L2_Z[-1] + 1, TILE):
            cells.add((x, z))
    for z in L2_Z:
        for x in range(L2_X[0], L2_X[-1] + 1, TILE):
            cells.add((x, z))
    cells.add(L2_SPUR)
    tiles = []
    for x, z in sorted(cells):
        needed = {side for side, (dx, dz) in L2_SIDES.items() if (x + dx, z + dz) in cells}
        if (x, z) == L2_SPUR:
            needed.add("E")  # into the garage lot
        tiles.append((x, z) + pick_piece(needed))
    return tiles


def pick_piece(needed):
    for piece in ("RoadStraight", "RoadCurve", "RoadT", "RoadCrossing"):
        for heading in (0, 90, 180, 270):
            if openings(piece, heading) == needed:
                return piece, heading
    raise ValueError("no piece opens to %s" % sorted(needed))


def ring(x0, z0, x1, z1, clockwise):
    """Waypoints in the right-hand lane round the rectangle of road middles x0..x1, z0..z1,
    about every 20 m, with three points through each corner."""
    corners = [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]  # west side up, north side east, ...
    if not clockwise:
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    points = []
    for i, (cx, cz) in enumerate(corners):
        nx, nz = corners[(i + 1) % 4]
        dx, dz = (nx > cx) - (nx < cx), (nz > cz) - (nz < cz)
        rx, rz = dz, -dx  # the right of the way along this side
        length = abs(nx - cx) + abs(nz - cz)
        lane = lambda d: (cx + dx * d + 3 * rx, cz + dz * d + 3 * rz)
        points.append(lane(7))
        d = 20
        while d < length - 7:
            points.append(lane(d))
            d += 20
        points.append(lane(length - 7))
        # through the corner at the far end, onto the next side
        ox, oz = corners[(i + 2) % 4]
        ex, ez = (ox > nx) - (ox < nx), (oz > nz) - (oz < nz)
        erx, erz = ez, -ex
        points.append((nx + 3 * rx + 3 * erx - dx * 1.5 + ex * 1.5, nz + 3 * rz + 3 * erz - dz * 1.5 + ez * 1.5))
    return [(round(px, 2), round(pz, 2)) for px, pz in points]


def path(name, points):
    return {"name": name, "children": [{"name": "W%d" % i, "position": [x, 0, z]} for i, (x, z) in enumerate(points)]}


def heading_of(a, b):
    import math
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360, 1)


def police(name, route, start, caught_causes, active=True):
    points = ring(*route)
    at, towards = points[start], points[(start + 1) % len(points)]
    car = {"template": "Car", "name": name, "tag": "Police", "position": [at[0], 0.1, at[1]],
           "euler": [0, heading_of(at, towards), 0],
           "components": [{"type": "WaypointDriver", "path": "Path" + name, "targetSpeed": 11},
                          {"type": "ChaseDriver", "target": "PlayerCar", "chaseOnStart": False, "topSpeed": 27,
                           "spotDistance": 30, "giveUpDistance": 80,
                           "caughtEvent": [{"target": name, "type": "PoliceTrigger", "op": "Trigger"}]},
                          {"type": "PoliceTrigger", "Causes": caught_causes}],
           "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#1c2a5a"}]}],
           "children": [{"template": "Siren", "position": [0, 1.6, 0]}]}
    if not active:
        car["active"] = False
    return car


CAUGHT = ["You Were Caught", "Busted! The Police Got You", "Pulled Over: Game Over"]


def traffic_template():
    """A traffic car with its own loop round the main avenue, the market street and the east road
    (a template copy carries its route with it): released by the level's CarSpawner."""
    points = ring(*L2_TRAFFIC)
    start = 3
    at, towards = points[start], points[start + 1]
    car = {"template": "Car", "name": "TrafficCar", "tag": "Untagged", "position": [at[0], 0.1, at[1]],
           "euler": [0, heading_of(at, towards), 0],
           "components": [{"type": "WaypointDriver", "path": "Route", "targetSpeed": 11}],
           "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#d8c24a"}]}]}
    route = path("Route", points[start + 1:] + points[:start + 1])
    return {"name": "Traffic", "children": [car, route]}


def radar_blip_template():
    """What the radar draws for a tracked object: a red disc on the radar's layer."""
    return {"name": "RadarBlip", "layer": "Radar", "children": [
        {"name": "radarSprite", "layer": "Radar", "position": [0, 3, 0], "scale": [7, 0.2, 7],
         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#ff3030", "emissive": [1, 0.2, 0.2]}]}]}


def radar_map():
    """The roads drawn flat on the radar's layer, under the ground, so the overhead camera sees
    the street plan and the markers and nothing else; the roadblock is a red bar across its road."""
    strips = []
    length_ns, middle_z = L2_Z[-1] - L2_Z[0] + 12, (L2_Z[0] + L2_Z[-1]) / 2
    length_ew, middle_x = L2_X[-1] - L2_X[0] + 12, (L2_X[0] + L2_X[-1]) / 2
    for x in L2_X:
        strips.append(box("StreetNS%d" % x, (x, -3, middle_z), (12, 0.1, length_ns), "#8a96a6", solid=False,
                          layer="Radar"))
    for z in L2_Z:
        strips.append(box("StreetEW%d" % z, (middle_x, -3, z), (length_ew, 0.1, 12), "#8a96a6", solid=False,
                          layer="Radar"))
    gx, _, gz = L2_GARAGE
    strips.append(box("StreetGarage", (gx - 15, -3, gz), (30, 0.1, 12), "#8a96a6", solid=False, layer="Radar"))
    strips.append(box("GarageSpot", (gx, -2.8, gz), (12, 0.1, 14), "#30c060", solid=False, layer="Radar"))
    strips.append(box("RoadblockMark", (L2_ROADBLOCK[0], -2.8, L2_ROADBLOCK[1]), (16, 0.1, 4), "#e03030",
                      solid=False, layer="Radar"))
    return {"name": "RadarMap", "layer": "Radar", "children": strips}


L2_LOOKS = [("#8fa3b8", 26), ("#c9b79c", 12), ("#a8836a", 18), ("#b8bcb0", 9), ("#9c8fa8", 22), ("#c4a47c", 15)]


def town_block(i, x0, z0):
    """A block of buildings filling the space between four roads: one solid body to the pavements'
    edge (no car gets into a block, and a block costs the physics one body) under four buildings
    of their own heights, drawn only, with a band of windows on each street side a floor."""
    cx, cz = x0 + L2_BLOCK / 2, z0 + L2_BLOCK / 2
    inner = L2_BLOCK - TILE - 0.4  # the road tiles' pavements reach 10.2 m from the road's middle
    parts = [{"name": "Solid", "position": [cx, 6, cz], "scale": [inner, 12, inner],
              "components": [{"type": "BoxCollider"}]}]
    quarter, side = inner / 4, inner / 2 - 0.4
    for q, (qx, qz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        colour, height = L2_LOOKS[(i * 3 + q) % len(L2_LOOKS)]
        bx, bz = cx + qx * quarter, cz + qz * quarter
        parts.append(box("House%d" % q, (bx, height / 2, bz), (side, height, side), colour, solid=False))
        parts.append(box("Roof%d" % q, (bx, height + 0.15, bz), (side + 0.4, 0.3, side + 0.4), "#6f767d",
                         solid=False))
        for level in range(1, int(height // 4) + 1):
            y = level * 4 - 1.6
            parts.append(box("WindowsNS%d_%d" % (q, level), (bx, y, bz + qz * (side / 2 + 0.05)),
                             (side - 3.4, 1.2, 0.1), "#3a4a5c", solid=False))
            parts.append(box("WindowsEW%d_%d" % (q, level), (bx + qx * (side / 2 + 0.05), y, bz),
                             (0.1, 1.2, side - 3.4), "#3a4a5c", solid=False))
    return {"name": "Block_%d_%d" % (cx, cz), "children": parts}


def roadblock_on(x, z):
    """One solid body across the whole road tile (its pavements end at the blocks), so the relay
    on it hears the car whichever part it hits."""
    return {"name": "Roadblock", "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [20, 2.2, 2.2], "center": [0, 1.1, 0]},
                           {"type": "OnCollisionSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                               {"target": "Roadblock", "type": "PoliceTrigger", "op": "Trigger"}]},
                           {"type": "PoliceTrigger", "Causes": ["You Drove Into the Roadblock"]}],
            "children": [box("PoliceVan", (0, 1.1, 0), (4.4, 2.2, 2.2), "#1c2a5a", solid=False),
                         box("BarrierWest", (-7.5, 0.6, 0), (5, 1.2, 0.5), "#e8e8e8", solid=False),
                         box("BarrierEast", (7.5, 0.6, 0), (5, 1.2, 0.5), "#e8e8e8", solid=False),
                         box("BarrierMiddleW", (-3.6, 0.6, 0), (2.8, 1.2, 0.5), "#d03030", solid=False),
                         box("BarrierMiddleE", (3.6, 0.6, 0), (2.8, 1.2, 0.5), "#d03030", solid=False),
                         {"template": "Siren", "position": [0, 2.3, 0]}]}


def route_switch(name, show, hide=()):
    """What a checkpoint switches: the next volume of the route (and the patrol ahead) on, a patrol
    left far behind off, so only the police near the car drive."""
    return {"name": name, "components": [{"type": "ActivateDeactive", "ActivaeObjects": list(show),
                                          "DeActivaeObjects": list(hide)}]}


def checkpoint(ident, position, heading, task, switch, active=True):
    o = gate(ident, position, heading, "#2e86de", 20, 3, task, unlock=switch, active=active)
    o["components"][1]["TriggerEnterEvent"].append(
        {"target": switch, "type": "ActivateDeactive", "op": "ObjectToDeActivate"})
    return o


def drawn_only(placed):
    """A kit piece placed with its colliders switched off: the town's one ground body carries the
    cars instead of two or three overlapping boxes a tile (ten on a curve), which every wheel ray
    tested and every physics step went over."""
    with open(os.path.join(TEMPLATES, placed["template"] + ".json")) as f:
        piece = json.load(f)
    solid = []

    def walk(o, at):
        for child in o.get("children", []):
            here = at + [child["name"]]
            if any(c["type"] == "BoxCollider" for c in child.get("components", [])):
                solid.append("/".join(here))
            walk(child, here)

    walk(piece, [])
    placed["overrides"] = [{"path": p, "components": [{"type": "BoxCollider", "enabled": False}]} for p in solid]
    return placed


def level2():
    # A low wall round the outside of the town and the garage lot, as a few long bodies, high
    # enough that no car hops it at speed; the blocks are solid to the pavements' edge, so nothing
    # else needs a wall.
    road_tiles, _ = roads(grid_tiles(), "#9aa0a8", 0.6, with_banks=False)
    road_tiles["children"] = [drawn_only(tile) for tile in road_tiles["children"]]
    kerb, h = "#9aa0a8", 1.4
    west, east, south, north = L2_X[0] - 10.4, L2_X[-1] + 10.4, L2_Z[0] - 10.4, L2_Z[-1] + 10.4
    lot_east = L2_GARAGE[0] + 10.4
    banks = {"name": "Kerbs", "children": [
        box("KerbWest", (west, h / 2, (south + north) / 2), (0.8, h, north - south + 0.8), kerb),
        box("KerbSouth", ((west + east) / 2, h / 2, south), (east - west + 0.8, h, 0.8), kerb),
        box("KerbEast", (east, h / 2, (south + north - 20.8) / 2), (0.8, h, north - 20.8 - south), kerb),
        box("KerbNorth", ((west + lot_east) / 2, h / 2, north), (lot_east - west + 0.8, h, 0.8), kerb),
        box("KerbSpurSouth", ((east + lot_east) / 2, h / 2, north - 20.8), (lot_east - east + 0.8, h, 0.8), kerb),
        box("KerbLotEast", (lot_east, h / 2, north - 10.4), (0.8, h, 21.6), kerb)]}
    blocks = [town_block(i * len(L2_Z) + j, x, z) for i, x in enumerate(L2_X[:-1]) for j, z in enumerate(L2_Z[:-1])]
    gx, _, gz = L2_GARAGE
    blocks += [drawn_only({"template": "city/Pavement", "name": "GarageLot", "position": list(L2_GARAGE)}),
               {"template": "city/Garage", "name": "SafeGarage", "position": list(L2_GARAGE), "euler": [0, 90, 0],
                "children": [{"name": "GarageBlip", "layer": "Radar", "position": [0, 3, 0], "scale": [8, 0.2, 8],
                              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#30e070",
                                              "emissive": [0.2, 1, 0.4]}]}]},
               {"template": "city/LampPost", "position": [7.5, 0, 60], "euler": [0, 270, 0]},
               {"template": "city/LampPost", "position": [192.5, 0, 150], "euler": [0, 90, 0]},
               {"template": "city/LampPost", "position": [407.5, 0, 250], "euler": [0, 270, 0]},
               {"template": "city/TrafficCone", "position": [L2_ROADBLOCK[0] - 4, 0, L2_ROADBLOCK[1] - 16]},
               {"template": "city/TrafficCone", "position": [L2_ROADBLOCK[0] + 4, 0, L2_ROADBLOCK[1] - 16]}]
    radar_centre = {"name": "RadarCentre", "layer": "Radar",
                    "components": [{"type": "Radar", "trackedObjects": list(L2_PATROLS) + ["SafeGarage"],
                                    "radarPrefab": "RadarBlip", "switchDistance": 42,
                                    "helpTransform": "PlayerCar/RadarCentre/Aim"}],
                    "children": [{"name": "Aim"},
                                 {"name": "YouAreHere", "layer": "Radar", "position": [0, 4, 0], "scale": [3, 0.2, 5],
                                  "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#ffffff",
                                                  "emissive": [1, 1, 1]}]}]}
    spawn = (3, 0.1, 20)
    mid_x, mid_z = (L2_X[0] + L2_X[-1]) / 2 + 20, (L2_Z[0] + L2_Z[-1]) / 2
    objects = [
        {"name": "Sun", "euler": [50, -30, 0], "components": [{"type": "Light", "intensity": 1}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.44, 0.48]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [spawn[0], 2.6, spawn[2] - 7],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 500, "backgroundColor": "#8fb8e0",
                         "cullingMask": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI"]},
                        {"type": "ChaseCamera", "distance": 7, "height": 2.4}, {"type": "AudioListener"}]},
        {"name": "RadarCamera", "position": [spawn[0], 80, spawn[2]], "euler": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 45, "backgroundColor": "#14202c",
                         "cullingMask": ["Radar"], "targetTexture": "MiniMap", "targetWidth": 256,
                         "targetHeight": 256, "farClip": 200},
                        {"type": "miniCameraScript", "MiniMapTarget": "PlayerCar"},
                        {"type": "GUIManager", "MiniMapTexture": "MiniMap", "MiniMapMaterial": "",
                         "_Pos": [0.815, 0.24], "_Size": [0.16, 0.2844]}]},
        # Only seen: the kerbs keep every car on the town's ground, so the grass needs no body.
        {"name": "Grass", "position": [mid_x, -0.52, mid_z], "scale": [520, 1, 380],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#6f8f58"}]},
        # The ground of the whole town out to its wall, level with the kit's road tops.
        {"name": "Ground", "position": [(west + lot_east) / 2, -0.23, (south + north) / 2],
         "scale": [lot_east - west + 2, 0.5, north - south + 2], "components": [{"type": "BoxCollider"}]},
        road_tiles, banks, {"name": "Blocks", "children": blocks}, radar_map(),
    ]
    for name, route in L2_PATROLS.items():
        objects.append(path("Path" + name, ring(*route)))
    objects += [
        police("Police0", L2_PATROLS["Police0"], 4, CAUGHT),
        police("Police1", L2_PATROLS["Police1"], 0, CAUGHT),
        police("Police2", L2_PATROLS["Police2"], 8, CAUGHT, active=False),  # on from the second checkpoint
        {"name": "TrafficSpawner", "components": [{"type": "CarSpawner", "Cars": ["Level2Traffic"]}]},
        {"name": "TrafficControl", "components": [{"type": "ActivateDeactive", "_b_DeActivate": True,
                                                   "_f_DeActivateAfter": 9, "DeActivaeObjects": ["TrafficSpawner"]}]},
        roadblock_on(*L2_ROADBLOCK),
        {"name": "SpawnPoint", "position": list(spawn)},
        player_car(spawn, children=[radar_centre]),
        checkpoint("checkpoint1", (0, 0, 150), 0, "Checkpoint 1 of 3: on to the main avenue", "AfterGate1"),
        checkpoint("checkpoint2", (200, 0, 250), 0, "Checkpoint 2 of 3: south to the market street",
                   "AfterGate2", active=False),
        checkpoint("checkpoint3", (250, 0, 100), 90, "Checkpoint 3 of 3: the garage, round the roadblock",
                   "AfterGate3", active=False),
        route_switch("AfterGate1", ["checkpoint2"]),
        route_switch("AfterGate2", ["checkpoint3", "Police2"]),
        route_switch("AfterGate3", ["GarageFinish"], ["Police0"]),
        finish("GarageFinish", L2_GARAGE, [10, 4, 10], [0, 1.5, 0], "Safe in the garage!", active=False),
        hud(["PlayerCar"], "SpawnPoint", ["checkpoint1", "checkpoint2", "checkpoint3", "GarageFinish"], 3),
        {"name": "LevelManager", "components": [{
            "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
            "_go_Rocket1": "PlayerCar/Launcher", "_go_missile": "Missile", "levelEnemies": 3,
            "Txt_Chapter": "CHAPTER 2",
            "Txt_LvlDescription": "Hot Pursuit: a stolen car and the wrong driver. Cross town, lose the police "
                                  "and hide in the safe garage.",
            "InstructionText": "Reach the safe garage",
            "Starting_Story": ["Someone swapped the car keys at the depot.",
                               "Now every police car in town wants you.",
                               "A friend keeps a garage open on the far side of town."],
            "Story": ["The garage is across town. The arrow points to the next checkpoint; the radar shows the "
                      "streets, the police as red dots and the garage as a green square.",
                      "A police car that sees you gives chase. If it touches you, you are caught. You are faster "
                      "on the straights: keep moving and it will give up.",
                      "Take the three checkpoints in order; RESPAWN (or E) puts you back at the last one. "
                      "Each has more than one way to the next.",
                      "A roadblock shuts the middle road north of the market (the red bar on the radar). "
                      "Drive into it and it is over."],
            "GameStartEvent": [{"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": True},
                               {"target": "LevelManager", "type": "GameManager", "op": "Change_Task",
                                "arg": "North up the west road to the checkpoint"}],
            "_threeStars": 72, "_twoStars": 108}]},  # the winning run: 60.25 s
        story_canvas(), story_switch(),  # after the level manager: the narration reads its lines
    ]
    return {"scene": "Level-2", "objects": objects}


def write(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def main():
    write(os.path.join(SCENES, "Level-1.json"), level1())
    write(os.path.join(SCENES, "Level-2.json"), level2())
    write(os.path.join(TEMPLATES, "Level2Traffic.json"), traffic_template())
    write(os.path.join(TEMPLATES, "RadarBlip.json"), radar_blip_template())


if __name__ == "__main__":
    main()
