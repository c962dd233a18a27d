#!/usr/bin/env python3
"""Writes content/scenes/Level-3.json ("Firestorm") and content/scenes/Level-4.json ("Incoming")
from the city kit. Change a measure here and run it again: python3 tools/make_mission_levels.py

Both levels share the briefing (narration, instruction pages, then the level-start panel), the HUD
wiring and the level manager's shape; what differs is written by level3() and level4().
"""
import json
import math
import os

from level_parts import ROAD_TOP, resting_prop

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "content", "scenes")


def ui(name, anchor_min, anchor_max, pos, size, components=(), children=(), active=True, pivot=(0.5, 0.5)):
    o = {"name": name, "components": [{"type": "RectTransform", "anchorMin": list(anchor_min),
                                        "anchorMax": list(anchor_max), "anchoredPosition": list(pos),
                                        "size": list(size), "pivot": list(pivot)}] + list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def text(name, value="", font=26, align="UpperLeft", colour="#ffffffff", **rect):
    return ui(name, rect.get("amin", (0, 0)), rect.get("amax", (1, 1)), rect.get("pos", (0, 0)),
              rect.get("size", (-60, -60)),
              [{"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": colour}])


def button(name, label, pos, events, amin=(0.5, 0), amax=(0.5, 0), size=(220, 60), active=True):
    return ui(name, amin, amax, pos, size,
              [{"type": "Image", "color": "#2d6cdfe6", "raycastTarget": True}, {"type": "Button", "onClick": events}],
              [text("Label", label, 24, "MiddleCenter", size=(0, 0))], active)


def briefing(jet_help=None):
    """The opening narration (Start_Screen), then the instruction pages (Instructions), which open the
    level-start panel when they close. With jet_help, a third panel: mid-level pages."""
    narration = ui("Narration", (0, 0), (1, 1), (0, 0), (0, 0), [
        {"type": "Image", "color": "#0b1018f2", "raycastTarget": True},
        {"type": "Start_Screen", "UC": "HUD", "txt": "Briefing/Narration/Text", "FadeObj": "Briefing/Instructions"},
    ], [text("Text", "", 30, "MiddleLeft", size=(-240, -200))])
    pages = ui("Instructions", (0, 0), (1, 1), (0, 0), (0, 0), [
        {"type": "Image", "color": "#101a2af5", "raycastTarget": True},
        {"type": "Instructions", "UC": "HUD", "txt": "Briefing/Instructions/Text",
         "NextBtn": "Briefing/Instructions/NextPage", "ObjectToActivate": ["HUD/Level_Start"],
         "ObjectToDeActivate": ["Briefing/Narration"], "invokeGameStart": False},
    ], [text("Title", "HOW TO PLAY", 34, "MiddleCenter", amin=(0, 1), amax=(1, 1), pos=(0, -70), size=(0, 60)),
        text("Text", "", 28, "MiddleCenter", size=(-300, -260)),
        button("NextPage", "NEXT", (0, 70), [{"target": "Briefing/Instructions", "type": "Instructions",
                                               "op": "Btn_Next"}], active=False)], active=False)
    children = [narration, pages]
    if jet_help:
        children.append(ui("JetHelp", (0.5, 1), (0.5, 1), (0, -260), (760, 170), [
            {"type": "Image", "color": "#101a2ad8", "raycastTarget": False},
            {"type": "In_Game_Instructions", "Story": jet_help["pages"], "txt": "Briefing/JetHelp/Text",
             "NextBtn": "Briefing/JetHelp/NextTip", "Objective": jet_help["objective"],
             "Current_Text": "HUD/InGame/Task", "ObjectToActivate": [], "ObjectToDeActivate": []},
        ], [text("Text", "", 24, "MiddleCenter", size=(-40, -70), pos=(0, 20)),
            button("NextTip", "GOT IT", (0, 36), [{"target": "Briefing/JetHelp", "type": "In_Game_Instructions",
                                                    "op": "Btn_Next"}], size=(180, 48), active=False)],
            active=False))
    return {"name": "Briefing", "components": [{"type": "Canvas", "sortOrder": 2},
                                                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "size": [0, 0]}],
            "children": children}


def tile(piece, name, x, z, heading=0, **extra):
    o = {"template": "city/" + piece, "name": name, "position": [x, 0, z]}
    if heading:
        o["euler"] = [0, heading, 0]
    o.update(extra)
    return o


def checkpoint(cid, x, z, events, heading=0, width=14):
    return {"name": "_Trigger", "id": cid, "position": [x, 0, z], "euler": [0, heading, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [width, 4, 2], "center": [0, 1.5, 0]},
        {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": events + [
            {"target": "HUD/InGame/CheckpointFlash", "type": "CheckpointFlash", "op": "Taken"}]},
        {"type": "RespawnTrigger"}],
        "children": [post("PostLeft", -width / 2 + 0.5), post("PostRight", width / 2 - 0.5)]}


def post(name, x):
    return {"name": name, "position": [x, 1.5, 0], "scale": [0.4, 3, 0.4],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#2e86de"}]}


def box(name, pos, scale, colour, collider=False, emissive=None, **extra):
    comps = [{"type": "MeshRenderer", "mesh": "Box", "color": colour}]
    if emissive:
        comps[0]["emissive"] = emissive
    if collider:
        comps.insert(0, {"type": "BoxCollider"})
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": comps}
    o.update(extra)
    return o


def camera(children=(), lens_components=(), culling=None):
    """The chase camera rig; the picture comes from its child Lens, so a shake can move the lens
    without fighting the rig's own placement. `culling`: the layers it draws (None: all)."""
    lens = {"type": "Camera", "fieldOfView": 60, "farClip": 400, "backgroundColor": "#7d8a99"}
    if culling:
        lens["cullingMask"] = list(culling)
    return {"name": "CameraRig", "position": [0, 2.6, -7], "components": [
        {"type": "ChaseCamera", "distance": 8, "height": 2.8}],
        "children": [{"name": "Lens", "tag": "MainCamera", "components": [
            lens,
            {"type": "AudioListener"}] + list(lens_components), "children": list(children)}]}


def hud(vehicle, targets, checkpoints, extra_overrides=(), extra_components=()):
    return {"template": "HUD", "components": [
        {"type": "VehicleSelector", "vehicles": [vehicle], "spawnPoint": "SpawnPoint", "chaseCamera": "CameraRig"}]
        + list(extra_components),
        "overrides": [{"path": "InGame/Fire", "active": False}, {"path": "Level_Start", "active": False},
                      # Named, so neither aid searches the scene for the selector every frame.
                      {"path": "InGame/Objective", "components": [{"type": "ObjectivePointer", "targets": targets,
                                                                     "selector": "HUD"}]},
                      {"path": "InGame/Speed", "components": [{"type": "SpeedReadout", "selector": "HUD"}]},
                      {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash",
                                                                          "total": checkpoints}]}]
        + list(extra_overrides)}


def level_manager(vehicle, chapter, description, task, play_task, enemies, stars, narration, pages, launcher=None,
                  start_events=()):
    gm = {"type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": vehicle,
          "_go_Rocket1": launcher or vehicle, "_go_missile": "Missile", "levelEnemies": enemies,
          "Txt_Chapter": chapter, "Txt_LvlDescription": description, "InstructionText": task,
          "Starting_Story": narration, "Story": pages, "_threeStars": stars[0], "_twoStars": stars[1],
          "GameStartEvent": [{"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": True},
                             {"target": "LevelManager", "type": "GameManager", "op": "Change_Task", "arg": play_task}]
          + list(start_events)}
    return {"name": "LevelManager", "components": [gm]}


def write(name, objects):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- Level-3: Firestorm
# The avenue runs north from the fire station; five fires burn on the lots beside it, right and left
# in turn, 12 m from the road's middle: stopped in the middle of the road, the jet reaches them.
FIRES = [(12, 40), (-12, 90), (12, 140), (-12, 190), (12, 240)]
AVENUE_END = 280


# The truck's HUD: the steering wheel alone (A and D turn it), no layout switches, and pedals that
# hold the one pedal axis both ways, as VehicleStandardInput reads it.
WHEEL_LAYOUT = [
    {"path": "InGame/SteeringWheel", "active": True,
     "components": [{"type": "SteeringWheel", "followAxis": "Horizontal"}]},
    {"path": "InGame/SteeringArrows", "active": False},
    {"path": "InGame/SwitchButton", "active": False},
    {"path": "InGame/WheelSwitch", "active": False}] + [
    {"path": path, "components": [{"type": "AxisTouchButton", "axisName": "Vertical", "axisValue": value}]}
    for path, value in (("InGame/Pedals/RaceBtn", 1), ("InGame/Pedals/BreakBtn", -1),
                        ("InGame/TiltPedals/tiltRaceBtn", 1), ("InGame/TiltPedals/tiltBreakBtn", -1))]


def radar_camera():
    """The radar: an overhead camera over the truck that draws only the radar's layer into the
    HUD's corner below the respawn button."""
    return {"name": "RadarCamera", "position": [0, 80, -12], "euler": [90, 0, 0], "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 45, "backgroundColor": "#14202c",
         "cullingMask": ["Radar"], "targetTexture": "MiniMap", "targetWidth": 256, "targetHeight": 256,
         "farClip": 200},
        {"type": "miniCameraScript", "MiniMapTarget": "FireTruck"},
        {"type": "GUIManager", "MiniMapTexture": "MiniMap", "MiniMapMaterial": "", "_Pos": [0.815, 0.24],
         "_Size": [0.16, 0.2844]}]}


def radar_centre():
    """On the truck: the fires still burning, each a red blip, or a marker on the rim when it is
    more than 42 m off; a fire put out leaves the radar."""
    return {"name": "RadarCentre", "layer": "Radar", "components": [
        {"type": "Radar", "trackedObjects": [f"Fire{i + 1}" for i in range(len(FIRES))], "radarPrefab": "RadarBlip",
         "switchDistance": 42, "helpTransform": "FireTruck/RadarCentre/Aim"}],
        "children": [{"name": "Aim"},
                     box("YouAreHere", [0, 4, 0], [3, 0.2, 5], "#ffffff", emissive=[1, 1, 1], layer="Radar")]}


def radar_map():
    """The avenue and its two cross streets drawn flat on the radar's layer, under the ground."""
    strips = [box("AvenueStrip", [0, -3, (AVENUE_END - 30) / 2], [12, 0.1, AVENUE_END + 30], "#8a96a6", layer="Radar")]
    strips += [box(f"StreetStrip{z}", [0, -3, z], [60, 0.1, 12], "#8a96a6", layer="Radar") for z in (100, 200)]
    strips += [box(f"LotStrip{i + 1}", [x, -2.9, z], [7, 0.1, 7], "#ff7a1a", layer="Radar")
               for i, (x, z) in enumerate(FIRES)]
    return {"name": "RadarMap", "layer": "Radar", "children": strips}


def fire(i, x, z):
    name = f"Fire{i + 1}"
    flames = {"type": "ParticleSystem", "rateOverTime": 30, "startLifetime": 0.9, "startSpeed": 2.6,
              "coneAngle": 22, "coneRadius": 0.9, "startSize": 1.1, "gravityModifier": -0.2, "maxParticles": 80}
    look = {"type": "ParticleLook", "startColor": [1, 0.62, 0.12, 1], "endColor": [0.6, 0.1, 0, 0], "additive": True}
    return {"name": name, "tag": "Fire", "position": [x, 1.5, z], "components": [
        {"type": "BoxCollider", "size": [3, 3, 3]},
        dict(flames, **{"type": "ParticleSystem"}), look,
        {"type": "AudioSource", "clip": "fire_crackle", "loop": True, "playOnAwake": False, "minDistance": 5},
        {"type": "EmitterSound"},
        {"type": "FireCollision", "health": 90},
        {"type": "ItemOnDead", "increamentScore": True,
         "AllItem": [{"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": False},
                     {"target": "LevelManager", "type": "GameManager", "op": "Change_Task",
                      "arg": "All five fires are out!"},
                     {"target": "LevelManager", "type": "GameManager", "op": "callLevelComplete", "arg": 1.0}],
         "ThisItem": [{"target": name, "type": "ActivateDeactive", "op": "ObjectToDeActivate"},
                      {"target": "FireTruck/RadarCentre", "type": "Radar", "op": "RemoveRadarObject", "arg": name}]},
        {"type": "ActivateDeactive", "DeActivaeObjects": [f"{name}/Hazard", f"{name}/Glow"]}],
        "children": [
            {"name": "Hazard", "position": [0, 0, 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [7, 4, 7]},
                {"type": "FirePlaceTriggers", "tagsToDetect": ["Player"]}]},
            box("Wreck", [0, -0.9, 0], [2.6, 1.2, 2.6], "#2b2420"),
            box("Glow", [0, -1.45, 0], [6.4, 0.05, 6.4], "#ff5a1a", emissive=[0.8, 0.25, 0.05]),
            {"name": "Inner", "position": [0, -0.6, 0], "components": [
                dict(flames, rateOverTime=12, startSize=1.8, startSpeed=1.6, coneRadius=0.5), look]}]}


def level3():
    objects = [
        {"name": "Sun", "euler": [55, -30, 0], "components": [{"type": "Light", "color": "#c8d0e0", "intensity": 0.6}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.34, 0.36, 0.42], "fog": True,
                                             "fogColor": "#6e7886", "fogStart": 30, "fogEnd": 220}]},
        # Half the template's drops: as thick on the screen round the camera, half the particles to move.
        camera(children=[{"template": "Rain", "position": [0, 8, 9], "components": [
            {"type": "ParticleSystem", "rateOverTime": 450, "maxParticles": 750, "coneRadius": 10}]}],
            culling=["Default", "TransparentFX", "Ignore Raycast", "Water", "UI"]),
        radar_camera(),
        {"name": "Land", "children": [box("Grass", [0, -0.52, 120], [200, 1, 360], "#4f6446", collider=True)]},
    ]
    roads = [tile("RoadStraight", f"Avenue{z}", 0, z) for z in range(-20, AVENUE_END + 1, 20) if z not in (100, 200)]
    roads += [tile("RoadCrossing", "FirstStreet", 0, 100), tile("RoadCrossing", "SecondStreet", 0, 200)]
    roads += [tile("RoadStraight", f"Street{z}{side}", side * 20, z, 90) for z in (100, 200) for side in (-1, 1)]
    objects.append({"name": "Roads", "children": roads})
    blocks = [tile("FireStation", "Station", 0, -40, 180)]
    for z in range(-20, AVENUE_END + 1, 20):
        if z in (100, 200):
            continue
        for side in (-1, 1):
            blocks.append(tile("Pavement", f"Lot{z}{'E' if side > 0 else 'W'}", side * 20, z))
    builds = ["BuildingMedium", "BuildingSmall", "BuildingTall", "BuildingLong"]
    fire_lots = {(1 if x > 0 else -1, z) for x, z in FIRES}
    k = 0
    for z in range(0, AVENUE_END + 1, 20):
        if z in (100, 200):
            continue
        for side in (-1, 1):
            near_fire = any(s == side and abs(z - fz) <= 10 for s, fz in fire_lots)
            if near_fire:
                continue
            blocks.append(tile(builds[k % 4], f"House{k}", side * 22, z, 90 if side < 0 else 270))
            k += 1
    for z in (20, 60, 120, 160, 220, 260):
        blocks.append(tile("LampPost", f"Lamp{z}", 7.5, z, 270))
    objects.append({"name": "Blocks", "children": blocks})
    objects.append({"name": "Props", "children": [
        tile("Barrier", f"EndBarrier{i}", x, AVENUE_END + 8) for i, x in enumerate((-4, 0, 4))]})
    objects.append(radar_map())
    # Far up the avenue a warehouse burns beyond saving: its flames flare up now and then.
    objects.append({"name": "Warehouse", "position": [-34, 0, 300], "components": [
        {"type": "ParticlesControllers", "obj": "Warehouse/FlareUp", "animator": "Warehouse/FlareUp"}],
        "children": [box("Hall", [0, 6, 0], [24, 12, 16], "#3a3430", collider=True),
                     {"name": "FlareUp", "position": [0, 12.5, 0], "active": False, "components": [
                         {"type": "Animator", "controller": "FlareUp", "speed": 0},
                         {"type": "ParticleSystem", "rateOverTime": 60, "startLifetime": 1.4, "startSpeed": 6,
                          "coneAngle": 25, "coneRadius": 5, "startSize": 2.5, "gravityModifier": -0.3,
                          "maxParticles": 300},
                         {"type": "ParticleLook", "startColor": [1, 0.55, 0.1, 1], "endColor": [0.4, 0.1, 0, 0],
                          "additive": True}]}]})
    objects += [fire(i, x, z) for i, (x, z) in enumerate(FIRES)]
    objects.append({"name": "SpawnPoint", "position": [0, 0.3, -12]})
    # The truck is built on the second vehicle package and driven by VehicleStandardInput: the HUD's
    # wheel steers it (A and D turn the wheel), its pedals hold the one pedal axis "Vertical" (W and
    # S without them). Return pages the jet's help and the gamepad's right shoulder sends it while it
    # sprays, so the upright reset is R here. The cannon waits for START as the pedals do.
    objects.append({"template": "FireTruck", "name": "FireTruck", "active": False, "position": [0, 0.3, -12],
                    "components": [{"type": "VehicleStandardInput", "resetVehicleKey": "R"}, {"type": "Car_Position"}],
                    "children": [radar_centre()],
                    "overrides": [{"path": "Turret", "components": [{"type": "WaterTurret", "playerControls": False}]}]})
    # A checkpoint 20 m before each fire: the respawn point, and the first one brings up the jet's help.
    cps = []
    for i, (x, z) in enumerate(FIRES):
        events = []
        if i == 0:
            events.append({"target": "JetHelpSwitch", "type": "ActivateDeactive", "op": "ObjectToActivate"})
        cps.append(checkpoint(f"checkpoint{i + 1}", 0, z - 22, events))
    objects += cps
    objects.append({"name": "JetHelpSwitch", "components": [
        {"type": "ActivateDeactive", "ActivaeObjects": ["Briefing/JetHelp"]}]})
    # The cannon's buttons beside the pedals, clear of the steering arrows and the speed readout.
    objects.append({"template": "TurretButtons", "name": "TurretButtons", "overrides": [
        {"path": name, "components": [{"type": "RectTransform", "anchoredPosition": pos}]}
        for name, pos in (("TurnLeft", [170, 230]), ("TurnRight", [300, 230]), ("Spray", [235, 95]))]})
    objects.append(hud("FireTruck", [f"Fire{i + 1}/Hazard" for i in range(5)], 5, WHEEL_LAYOUT,
                       [{"type": "UIController", "fixedControlScheme": "wheel"}]))
    objects.append(briefing(jet_help={
        "pages": ["Stop abreast of the fire: the jet reaches about 15 m.",
                  "Turn the cannon with < and > (or drag), hold WATER (or F) on the flames until they die."],
        "objective": "Put out the fires: stop beside each, aim, hold WATER"}))
    objects.append(level_manager(
        "FireTruck", "CHAPTER 3", "A storm of fires downtown. Put out all five before they spread.",
        "Drive the fire truck to the fires", "Drive up the avenue to the first fire", 5, LEVEL3_STARS,
        ["Dispatch: five fires on the avenue, all at once.",
         "The rain will not put them out. You will.",
         "Take the truck. Keep the wheels off the burning lots."],
        ["Drive with the pedals or W and S; steer with the wheel or A and D. R sets the truck back on its wheels.",
         "Stop beside a fire, turn the water cannon to it and hold WATER until the flames die.",
         "Never drive into a fire: the truck would burn. The arrow on top points to the next one."],
        start_events=[{"target": "FireTruck/Turret", "type": "WaterTurret", "op": "setPlayerControls", "arg": True}]))
    write("Level-3", objects)


# ---------------------------------------------------------------- Level-4: Incoming
# The road runs north from the spawn point to the gate of a container yard. At the gate a drone
# takes up position 100 m behind the car and 12 m up (a point that moves with the car) and fires
# along the car's heading every 4 to 6 s. Its arc comes down on the spot where the car stood: a
# car that keeps rolling is already past it, one that turns is off its line, one that stands is hit.
YARD_Z = 120  # the middle of the yard
DRONE = (0, 12, -100)


def laser_beam():
    """The drone's aiming line, from the drone to the car: where the next missile comes down."""
    dx, dy, dz = 0 - DRONE[0], 1.2 - DRONE[1], 0 - DRONE[2]
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    pitch = math.degrees(math.atan2(-dy, dz))
    mid = [(DRONE[0]) / 2, (DRONE[1] + 1.2) / 2, DRONE[2] / 2]
    return {"name": "Beam", "position": [round(v, 3) for v in mid], "euler": [round(pitch, 3), 0, 0],
            "scale": [0.12, 0.12, round(length, 3)],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#ff2a2acc", "emissive": [1, 0.1, 0.1]}]}


# A missile's blast in the yard pushes what stands near it: the blast carries a shockwave, a light
# ball tagged Missile that lives for a moment, so a car's GetHitMissile within its reach throws
# the car up. The shockwave sits on the "Blast" layer, which never touches "Ignore Raycast", where
# the car's hit zone is: only the missile itself counts as a hit.
SHOCKWAVE_REACH = 6  # metres from where the missile comes down to the car's body
BLAST_PUSH = 4800  # the car's GetHitMissile: 4 m/s up for the 1200 kg car, a hop of about 0.8 m


def yard_templates():
    templates = os.path.join(HERE, "..", "content", "templates")
    with open(os.path.join(templates, "MissileBlast.json")) as f:
        blast = json.load(f)
    blast["name"] = "YardBlast"
    blast["children"].append({
        "name": "Shockwave", "tag": "Missile", "layer": "Blast",
        "components": [{"type": "Rigidbody", "mass": 1, "useGravity": False},
                       {"type": "SphereCollider", "radius": SHOCKWAVE_REACH},
                       {"type": "DestroyMeAfter", "DestroyAfter": 0.1}]})
    with open(os.path.join(templates, "Missile.json")) as f:
        missile = json.load(f)
    missile["name"] = "YardMissile"
    for c in missile["components"]:
        if c["type"] == "Missile":
            c["_BlastPArticleToInstantiate"] = "YardBlast"
    for name, data in (("YardBlast", blast), ("YardMissile", missile)):
        with open(os.path.join(templates, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


def level4():
    objects = [
        {"name": "Sun", "euler": [50, -35, 0], "components": [{"type": "Light", "intensity": 0.95}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.43, 0.47]}]},
        camera(lens_components=[{"type": "CameraShaker", "waitTime": 0.6, "ShakeTime": 0.5, "bigRadius": 0.35,
                                 "bigSpeed": 2, "smallRadius": 0.12, "smallSpeed": 9},
                                {"type": "ShakeCamera"}]),
        {"name": "Land", "children": [box("Grass", [0, -0.52, 80], [240, 1, 280], "#6f8058", collider=True)]},
    ]
    roads = [tile("RoadStraight", f"Approach{z}", 0, z) for z in range(-20, 61, 20) if z != 20]
    roads.append(tile("RoadCrossing", "DockRoad", 0, 20))
    roads += [tile("RoadStraight", f"DockRoad{side}", side * 20, 20, 90) for side in (-1, 1)]
    objects.append({"name": "Roads", "children": roads})
    blocks = []
    # The yard: 5 x 5 tiles; the outer ring stacked with containers, the middle 3 x 3 open concrete,
    # the gate in the middle of the south side.
    for ix in range(-2, 3):
        for iz in range(-2, 3):
            x, z = ix * 20, YARD_Z + iz * 20
            ring = abs(ix) == 2 or abs(iz) == 2
            if ring and not (ix == 0 and iz == -2):
                blocks.append(tile("ContainerYard", f"Stacks{ix}{iz}", x, z, 90 * ((ix + iz) % 4)))
            else:
                blocks.append(tile("Pavement", f"Yard{ix}{iz}", x, z))
    for i, (x, z) in enumerate([(-24, -10), (24, -10), (-24, 50), (24, 50), (-24, 10), (24, 30)]):
        blocks.append(tile(["BuildingLong", "BuildingSmall", "BuildingMedium"][i % 3], f"Shed{i}", x, z,
                           90 if x < 0 else 270))
    objects.append({"name": "Blocks", "children": blocks})
    objects.append({"name": "Props", "children": [
        resting_prop("Barrier", f"SouthBarrier{i}", x, -29, ROAD_TOP) for i, x in enumerate((-4, 0, 4))] + [
        resting_prop("Crate", f"Crate{i}", x, YARD_Z + z,
                     components=[{"type": "GetHitMissile", "_f_explosionForce": 250}])
        for i, (x, z) in enumerate([(-22, -12), (22, 14), (-12, 24), (14, -24)])]})
    # Timed props: 25 s into the attack a fuel tank in the north-west corner catches and smokes, and
    # at 35 s a reach stacker drops a container across the east side of the open ground.
    objects.append({"name": "Timed", "active": False, "children": [
        {"name": "FuelFire", "components": [
            {"type": "AutoObject", "Time": 25, "Smoke": "Timed/FuelFire/Smoke", "Object": "Timed/FuelFire/Flames",
             "Active": True}],
         "children": [
             {"name": "Tank", "position": [-26, 1.5, YARD_Z + 26], "euler": [0, 0, 90], "scale": [3, 4, 3],
              "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 1},
                             {"type": "MeshRenderer", "mesh": "Cylinder", "color": "#c9c2a2"}]},
             {"name": "Smoke", "active": False, "position": [-26, 3.5, YARD_Z + 26], "euler": [-90, 0, 0],
              "components": [{"type": "ParticleSystem", "rateOverTime": 25, "startLifetime": 4, "startSpeed": 3,
                              "coneAngle": 15, "startSize": 3, "gravityModifier": -0.05, "maxParticles": 120},
                             {"type": "ParticleLook", "startColor": "#303030d0", "endColor": "#50505000"}]},
             {"name": "Flames", "active": False, "position": [-26, 3, YARD_Z + 26], "euler": [-90, 0, 0],
              "components": [{"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": 0.8, "startSpeed": 3,
                              "coneAngle": 20, "startSize": 1.4, "maxParticles": 60},
                             {"type": "ParticleLook", "startColor": [1, 0.6, 0.1, 1], "endColor": [0.6, 0.1, 0, 0],
                              "additive": True}]}]},
        {"name": "Drop", "components": [
            {"type": "AutoObject", "Time": 35, "Object": "Timed/Drop/Container", "Smoke": "Timed/Drop/Dust",
             "Active": True}],
         "children": [
             box("Container", [24, 1.3, YARD_Z], [2.44, 2.6, 6.1], "#2f6f9f", collider=True, active=False),
             {"name": "Dust", "active": False, "position": [24, 0.3, YARD_Z], "euler": [-90, 0, 0],
              "components": [{"type": "ParticleSystem", "looping": False, "duration": 1, "rateOverTime": 0,
                              "bursts": [{"time": 0, "count": 40}], "startLifetime": 1.5, "startSpeed": 4,
                              "coneAngle": 80, "startSize": 1.5, "maxParticles": 40},
                             {"type": "ParticleLook", "startColor": "#b0a890c0", "endColor": "#b0a89000"}]}]},
        # The drone gives up after a minute: surviving it wins the level.
        # Its last missile leaves 3 s before the minute is up, so none lands after the win.
        {"name": "SurvivalClock", "components": [{"type": "AutoObject", "Time": 57, "Object": "Timed/Launcher",
                                                   "Smoke": "PlayerCar/Sight", "Check_Win": True, "Time_ToWin": 60}]},
        {"name": "Launcher", "components": [
            {"type": "MissilePlaceInformer", "_go_Rocket_1": "PlayerCar/Drone"},
            {"type": "MMBombInitializer", "_uicontroller": "HUD"}]}]})
    objects.append({"name": "SpawnPoint", "position": [0, 0.1, -20]})
    objects.append({"template": "Car", "name": "PlayerCar", "active": False, "position": [0, 0.1, -20],
                    "components": [
                        {"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake", "steerAxis": "Horizontal",
                         "ebrakeAxis": "Jump"},
                        {"type": "Car_Position"}, {"type": "AirborneStuntDetector"},
                        {"type": "GetHitMissile", "_f_explosionForce": BLAST_PUSH, "_f_explosionRadius": 5,
                         "_f_liftUpwards": 0.1},
                        {"type": "ExplosionBlast"}],
                    "children": [
                        # A direct hit: the missile itself within a metre of the car's body and cabin.
                        # The margin is more than a missile flies in a physics step (about 0.9 m), so
                        # it is inside the zone before it touches the car and its blast ends it.
                        {"name": "HitZone", "layer": "Ignore Raycast", "components": [
                            {"type": "BoxCollider", "isTrigger": True, "size": [3.7, 2.1, 6.2], "center": [0, 1.45, 0]},
                            {"type": "TriggerSystem", "tagsToDetect": ["Missile"], "TriggerEnterEvent": [
                                {"target": "LevelManager", "type": "GameManager", "op": "timer", "arg": False},
                                {"target": "CameraRig/Lens", "type": "ShakeCamera", "op": "Shake"},
                                {"target": "YardSwitch", "type": "ActivateDeactive", "op": "ObjectToDeActivate"},
                                {"target": "LevelManager", "type": "GameManager", "op": "callLevelFail",
                                 "arg": "A Missile Hit You"}]}]},
                        {"name": "Drone", "active": False, "position": list(DRONE), "children": [
                            box("Body", [0, 0, 0], [1.6, 0.5, 1.6], "#30343a"),
                            box("Eye", [0, -0.3, 0.6], [0.3, 0.3, 0.3], "#ff3030", emissive=[1, 0.1, 0.1])]},
                        {"name": "Sight", "active": False, "components": [{"type": "Lasers", "_Laser": "PlayerCar/Sight/Beam"}],
                         "children": [laser_beam()]}]})
    gate_events = [
        {"target": "LevelManager", "type": "GameManager", "op": "Change_Task",
         "arg": "Survive 60 s: keep moving, keep turning"},
        {"target": "YardSwitch", "type": "ActivateDeactive", "op": "ObjectToActivate"},
        {"target": "LevelManager", "type": "GameManager", "op": "Score", "arg": 1}]
    objects.append(checkpoint("checkpoint1", 0, 20, [
        {"target": "LevelManager", "type": "GameManager", "op": "Score", "arg": 1},
        {"target": "LevelManager", "type": "GameManager", "op": "Change_Task", "arg": "On to the yard gate"}]))
    objects.append(checkpoint("gate", 0, YARD_Z - 38, gate_events, width=16))
    objects.append({"name": "YardSwitch", "components": [
        {"type": "ActivateDeactive", "ActivaeObjects": ["Timed", "PlayerCar/Drone", "PlayerCar/Sight"],
         "DeActivaeObjects": ["Timed"]}]})
    objects.append(hud("PlayerCar", ["checkpoint1", "gate"], 2))
    objects.append(briefing())
    objects.append(level_manager(
        "PlayerCar", "CHAPTER 4", "A drone has your number. Get into the container yard and outlast it.",
        "Drive to the container yard", "Reach the yard gate", 2, LEVEL4_STARS,
        ["Someone wants the courier gone.",
         "A drone will follow you into the yard and fire.",
         "Hold out for one minute. Do not stop."],
        ["The drone fires along your heading from behind you, every four to six seconds.",
         "A red laser shows its line. A car that stands still on it is hit; one close by is thrown up by the blast.",
         "Keep rolling and keep turning; containers stop missiles. The clock starts at the gate."],
        launcher="PlayerCar/Drone"))
    objects[-1]["components"][0]["_go_missile"] = "YardMissile"
    yard_templates()
    write("Level-4", objects)


# Star limits in seconds of the level timer, from the recorded winning runs (see docs/levels.md).
LEVEL3_STARS = (60, 90)
LEVEL4_STARS = (71, 75)

if __name__ == "__main__":
    level3()
    level4()
