"""Pieces the mission-level generators share (tools/make_level5.py and the ones after it): the sky,
camera and grass, the player's car, checkpoints, the story canvas with its narration and
instruction pages, the HUD with its aids and the level manager. Each returns plain scene objects
(dicts) in the scene format of content/README.md."""
import json
import os

SCENES = os.path.join(os.path.dirname(__file__), "..", "content", "scenes")
ANIMATIONS = os.path.join(os.path.dirname(__file__), "..", "content", "animations")

GM = "LevelManager"


def call(target, kind, op, arg=None):
    c = {"target": target, "type": kind, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def gm(op, arg=None):
    return call(GM, "GameManager", op, arg)


def box(name, position, scale, color, solid=True, emissive=None, mesh="Box", **extra):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if emissive:
        renderer["emissive"] = emissive
    components = ([{"type": "BoxCollider"}] if solid else []) + [renderer]
    o = {"name": name, "position": list(position), "scale": list(scale), "components": components}
    o.update(extra)
    return o


# The virtual axes a game controller's right stick holds, for looking round the car.
LOOK_AXES = {"type": "BasicCameraInput", "xInputAxis": "LookHorizontal", "yInputAxis": "LookVertical"}


def sky(sky_colour="#a9c8e8", ambient=(0.42, 0.44, 0.48), look_around=False):
    """The sun, the light and the chase camera; `look_around` lets the right stick turn the view."""
    camera = [{"type": "Camera", "farClip": 400, "backgroundColor": sky_colour},
              {"type": "ChaseCamera", "distance": 7, "height": 2.4},
              {"type": "AudioListener"}] + ([dict(LOOK_AXES)] if look_around else [])
    return [
        {"name": "Sun", "euler": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.95}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": list(ambient)}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2.6, -7], "components": camera},
    ]


def grass(name, centre, size):
    """Grass 2 cm below the tiles' top, with its grip."""
    return {"name": name, "position": [centre[0], -0.52, centre[1]], "scale": [size[0], 1, size[1]],
            "components": [{"type": "BoxCollider"}, {"type": "Surface", "grip": 0.75, "rollingDrag": 0.08},
                           {"type": "MeshRenderer", "mesh": "Box", "color": "#6f8f58"}]}


ROAD_TOP = 0.02  # the road's surface above the pavement's (tools/make_city_pieces.py)


def resting_prop(template, name, x, z, y=0, heading=0, components=()):
    """A loose city prop (`Barrier`, `Crate`, `TrafficCone`) standing at rest on the ground at height y
    (ROAD_TOP on a road, 0 on pavement): placed at its resting height and asleep from the start, it
    costs nothing until the player or a blast moves it."""
    o = piece(template, name, x, z, heading, components=[{"type": "Rigidbody", "startAsleep": True}, *components])
    o["position"][1] = y
    return o


def piece(template, name, x, z, heading=0, **extra):
    o = {"template": "city/" + template, "name": name, "position": [x, 0, z]}
    if heading:
        o["euler"] = [0, heading, 0]
    o.update(extra)
    return o


def player_car(spawn, heading=0, through_holder=False):
    """The player's car at the spawn point. `through_holder`: driven by the controls bridge from the
    HUD's holder of the pedals (the pedals or W/S) and steered by the arrows' axis, which
    `LayoutSteering` holds from the wheel or the tilt in those layouts; otherwise by `BasicInput`."""
    drivers = ([{"type": "MobileInputGet", "steerAxis": "Horizontal"}, {"type": "LayoutSteering"}]
               if through_holder else
               [{"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake",
                 "steerAxis": "Horizontal", "ebrakeAxis": "Jump"}])
    return [
        {"name": "SpawnPoint", "position": list(spawn), "euler": [0, heading, 0]},
        {"template": "Car", "name": "PlayerCar", "active": False, "position": list(spawn), "euler": [0, heading, 0],
         "components": drivers + [{"type": "Car_Position"}, {"type": "AirborneStuntDetector"}],
         "children": [{"name": "Launcher", "position": [0, 1.6, 2.5]}]},
    ]


def checkpoint(ident, position, number, total, heading=0, width=16):
    """A `_Trigger` volume across the road: scores one, flashes the HUD and becomes the respawn point."""
    o = {"name": "_Trigger", "id": ident, "position": list(position),
         "components": [
             {"type": "BoxCollider", "isTrigger": True, "size": [width, 4, 2], "center": [0, 1.5, 0]},
             {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                 gm("Score", 1), gm("Change_Task", f"Checkpoint {number} of {total} taken"),
                 call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken")]},
             {"type": "RespawnTrigger"}],
         "children": [box("PostLeft", [-width / 2 + 1, 1.5, 0], [0.4, 3, 0.4], "#2e86de", solid=False),
                      box("PostRight", [width / 2 - 1, 1.5, 0], [0.4, 3, 0.4], "#2e86de", solid=False),
                      box("Banner", [0, 3.2, 0], [width - 1.6, 0.6, 0.2], "#f5f6fa", solid=False,
                          emissive=[0.15, 0.15, 0.15])]}
    if heading:
        o["euler"] = [0, heading, 0]
    return o


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "size": list(size), "anchoredPosition": list(position)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full_screen():
    return rect([0, 0], [1, 1])


def text(name, anchor_min, anchor_max, size, font=28, alignment="UpperLeft", color="#ffffff", words=""):
    return {"name": name, "components": [rect(anchor_min, anchor_max, size),
                                         {"type": "Text", "text": words, "fontSize": font,
                                          "alignment": alignment, "color": color}]}


def button(name, anchor, size, position, label, on_click, color="#2e86de"):
    return {"name": name, "components": [rect(anchor, anchor, size, position),
                                         {"type": "Image", "color": color},
                                         {"type": "Button", "onClick": on_click}],
            "children": [text("Label", [0, 0], [1, 1], [0, 0], font=26, alignment="MiddleCenter", words=label)]}


def story_canvas():
    """The opening narration (Start_Screen), then the instruction pages (Instructions), then the
    HUD's level-start panel with the chapter texts, whose START begins play."""
    narration = {
        "name": "Narration", "components": [full_screen(), {"type": "Image", "color": "#000000e0"},
                                            {"type": "Start_Screen", "UC": "HUD", "txt": "Story/Narration/Text",
                                             "FadeObj": "Story/InstructionPage"}],
        "children": [text("Text", [0.1, 0.2], [0.9, 0.8], [0, 0], font=30, alignment="MiddleCenter")]}
    page = {
        "name": "InstructionPage", "active": False,
        "components": [full_screen(), {"type": "Image", "color": "#10202ee8"},
                       {"type": "Instructions", "UC": "HUD", "txt": "Story/InstructionPage/Text",
                        "NextBtn": "Story/InstructionPage/Next",
                        "ObjectToActivate": ["HUD/Level_Start"],
                        "ObjectToDeActivate": ["Story/Narration"]}],
        "children": [text("Text", [0.12, 0.3], [0.88, 0.8], [0, 0], font=30, alignment="MiddleCenter"),
                     dict(button("Next", [0.5, 0.15], [220, 70], [0, 0], "NEXT",
                                 [call("Story/InstructionPage", "Instructions", "Btn_Next")]), active=False)]}
    return {"name": "Story", "components": [{"type": "Canvas", "sortOrder": 5}, full_screen()],
            "children": [narration, page]}


def hud(pointer_targets, checkpoints, extra_overrides=()):
    overrides = [{"path": "InGame/Fire", "active": False},
                 {"path": "Level_Start", "active": False},
                 # Named, so that neither looks the selector up among all the scene's objects every frame.
                 {"path": "InGame/Speed", "components": [{"type": "SpeedReadout", "selector": "HUD"}]},
                 {"path": "InGame/Objective",
                  "components": [{"type": "ObjectivePointer", "targets": list(pointer_targets), "selector": "HUD"}]},
                 {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "total": checkpoints}]}]
    overrides += list(extra_overrides)
    return {"template": "HUD",
            "components": [{"type": "VehicleSelector", "vehicles": ["PlayerCar"], "spawnPoint": "SpawnPoint",
                            "chaseCamera": "Main Camera"}],
            "overrides": overrides}


def level_manager(chapter, description, task, start_task, enemies, three, two, narration, pages, extra_start=()):
    return {"name": GM, "components": [{
        "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
        "_go_Rocket1": "PlayerCar/Launcher", "_go_missile": "Missile", "levelEnemies": enemies,
        "Txt_Chapter": chapter, "Txt_LvlDescription": description, "InstructionText": task,
        "Starting_Story": list(narration), "Story": list(pages),
        "GameStartEvent": [gm("timer", True), gm("Change_Task", start_task)] + list(extra_start),
        "_threeStars": three, "_twoStars": two}]}


def switch(name, on=(), off=()):
    """An `ActivateDeactive` whose `ObjectToActivate` / `ObjectToDeActivate` a scene event calls to
    switch objects at once."""
    return {"name": name, "components": [{"type": "ActivateDeactive", "_b_Activate": False, "_b_DeActivate": False,
                                          "ActivaeObjects": list(on), "DeActivaeObjects": list(off)}]}


def write_scene(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1)
        f.write("\n")
    return path


def write_controller(name, controller):
    os.makedirs(ANIMATIONS, exist_ok=True)
    path = os.path.join(ANIMATIONS, name + ".json")
    with open(path, "w") as f:
        json.dump(controller, f, indent=1)
        f.write("\n")
    return path
