#!/usr/bin/env python3
"""Writes content/scenes/Level-8.json ("Rush Hour"), its traffic templates
content/templates/RushHour*.json and the countdown's controller content/animations/Countdown321.json.

Downtown is a loop of roads round two cross streets. The player delivers to four places in order
round the loop (bakery, bank, clinic, post office); each leg passes a side street whose spawner
sends cars to the junction, where they stop, queue and turn into the player's lane or the other
one. A 3-2-1 countdown opens the gate at the start; each delivery fades the screen while the next
place appears and its card opens and closes. A crash only costs time; the shops close at the
deadline. Run it again after changing the layout: python3 tools/make_level8.py"""
import json
import os

from story_level_parts import (call, centred, checkpoint, full_screen, heading, path, place, story_pages,
                               switch, text, tile)

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
DEADLINE = 150  # seconds from the green light
CAR_LIFETIME = 22  # seconds a traffic car drives before it is gone
CRASH_PROMPT_TIME = 2  # seconds the crash prompt stays up

PLACES = [
    # id, name on the card, position, heading of the road there
    ("bakery", "the bakery", (0, 100), 0),
    ("bank", "the bank", (120, 140), 90),
    ("clinic", "the clinic", (160, 30), 180),
    ("postoffice", "the post office", (80, 30), 0),
]

# Each spawner's cars: template name, colour, path points, index of the stop before the junction.
TRAFFIC = {
    1: [("RushHourWestRight", "#d8b030",
         [(60, 63), (40, 63), (14, 63), (10, 63), (5.05, 65.05), (3, 70), (3, 90), (3, 110), (3, 128),
          (5.05, 134.95), (10, 137), (40, 137)], 2),
        ("RushHourWestLeft", "#3a6ea8",
         [(60, 63), (40, 63), (14, 63), (10, 63), (0.8, 59.2), (-3, 50), (-3, 30), (-3, 12)], 2)],
    2: [("RushHourNorthRight", "#e8e8e8",
         [(83, 100), (83, 114), (83, 126), (83, 130), (85.05, 134.95), (90, 137), (110, 137), (130, 137),
          (150, 137), (154.95, 134.95), (157, 130), (157, 100), (157, 75)], 2),
        ("RushHourNorthLeft", "#2f8a57",
         [(83, 100), (83, 114), (83, 126), (83, 130), (79.2, 139.2), (70, 143), (40, 143), (14, 143)], 2)],
    3: [("RushHourEastRight", "#8a3a8a",
         [(100, 57), (120, 57), (146, 57), (150, 57), (154.95, 54.95), (157, 50), (157, 30), (157, 14)], 2),
        ("RushHourEastLeft", "#e07b24",
         [(100, 57), (120, 57), (146, 57), (150, 57), (159.2, 60.8), (163, 70), (163, 100), (163, 126)], 2)],
    4: [("RushHourSouthRight", "#a8c8e0",
         [(77, 50), (77, 30), (77, 14), (77, 10), (74.95, 5.05), (70, 3), (50, 3), (30, 3), (14, 3)], 2),
        ("RushHourSouthLeft", "#3a3a3a",
         [(77, 50), (77, 30), (77, 14), (77, 10), (80.8, 0.8), (90, -3), (110, -3), (130, -3), (146, -3)], 2)],
}


def roads():
    r = [tile("RoadStraight", "StartRoad", 0, 20), tile("RoadStraight", "West40", 0, 40),
         tile("RoadT", "WestT", 0, 60)]
    r += [tile("RoadStraight", f"West{z}", 0, z) for z in (80, 100, 120)]
    r.append(tile("RoadCurve", "NorthWestBend", 0, 140, 0))
    r += [tile("RoadStraight", f"North{x}", x, 140, 90) for x in (20, 40, 60, 100, 120, 140)]
    r.append(tile("RoadT", "NorthT", 80, 140, 90))
    r.append(tile("RoadCurve", "NorthEastBend", 160, 140, 90))
    r += [tile("RoadStraight", f"East{z}", 160, z) for z in (120, 100, 80, 40, 20)]
    r.append(tile("RoadT", "EastT", 160, 60, 180))
    r.append(tile("RoadCurve", "SouthEastBend", 160, 0, 180))
    r += [tile("RoadStraight", f"South{x}", x, 0, 90) for x in (140, 120, 100, 60, 40, 20)]
    r.append(tile("RoadT", "SouthT", 80, 0, 270))
    r.append(tile("RoadCurve", "SouthWestBend", 0, 0, 270))
    r += [tile("RoadStraight", f"Middle{z}", 80, z) for z in (20, 40, 80, 100, 120)]
    r.append(tile("RoadCrossing", "MiddleCrossing", 80, 60))
    r += [tile("RoadStraight", f"Cross{x}", x, 60, 90) for x in (20, 40, 60, 100, 120, 140)]
    return {"name": "Roads", "children": r}


def blocks():
    b = []
    colours = ["#c9b79c", "#a65d4a", "#7f9c8c", "#8c95a8", "#d9c7a0", "#9a6b57"]
    k = 0
    for x in (20, 40, 60, 100, 120, 140):
        for z in (20, 40, 80, 100, 120):
            b.append(tile("Pavement", f"Block{x}_{z}", x, z))
            kind = ["BuildingMedium", "BuildingTall", "BuildingSmall", "BuildingLong"][k % 4]
            b.append(place(kind, x, z, 0 if k % 2 else 90, colours[k % len(colours)]))
            k += 1
    for x, z in [(-8, 30), (-8, 90), (-8, 110), (8, 120), (152, 110), (168, 40), (40, 148), (120, 148)]:
        b.append(place("LampPost", x, z, 90))
    for x, z in [(-14, 40), (-14, 80), (-14, 120), (174, 20), (174, 100), (30, 154), (130, 154)]:
        b.append(place("Tree", x, z))
    return {"name": "Blocks", "children": b}


def crash_prompt():
    """What a car the player rams says: on for a moment, then off again, ready for the next knock."""
    return {"name": "CrashPrompt", "layer": "UI", "active": False,
            "components": [{"type": "Canvas", "sortOrder": 3}, full_screen(),
                           {"type": "ActivateDeactive", "_b_DeActivate": True, "_f_DeActivateAfter": CRASH_PROMPT_TIME,
                            "DeActivaeObjects": ["CrashPrompt"]}],
            "children": [text("Words", (0, 120), (700, 60), "CRASH! The clock is still running", font=36,
                              colour="#ff6a4aff")]}


def road_map():
    """The roads and the player's arrow on the map's layer, under the ground: only the map camera
    draws them. A place's own marker is a child of its volume, so it shows while the place is on."""
    strips = [((0, 70), (12, 152)), ((160, 70), (12, 152)), ((80, 0), (172, 12)), ((80, 140), (172, 12)),
              ((80, 70), (12, 140)), ((80, 60), (160, 12))]
    roads = [{"name": f"MapRoad{i}", "layer": "Radar", "position": [x, -3, z], "scale": [sx, 0.1, sz],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#8a96a6"}]}
             for i, ((x, z), (sx, sz)) in enumerate(strips)]
    return {"name": "RoadMap", "layer": "Radar", "children": roads}


def map_marker(name, scale, colour, position=(0, 4, 0)):
    return {"name": name, "layer": "Radar", "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": "Box", "color": colour, "emissive": [1, 1, 1]}]}


def map_camera():
    """A heading-up map: the camera keeps above the car and turns with it, so the road ahead is
    always up (FollowCharacter). Its picture is an image in the HUD (map_picture), so it fades and
    hides with the rest of the HUD."""
    return {"name": "MapCamera", "position": [3, 80, 12], "euler": [90, 0, 0],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 60,
                            "backgroundColor": "#14202c", "cullingMask": ["Radar"], "targetTexture": "RushMap",
                            "targetWidth": 256, "targetHeight": 256, "farClip": 200},
                           {"type": "FollowCharacter", "MainTarget": "PlayerCar"}]}


def map_picture():
    """The map camera's picture on the HUD, at the top right under the respawn button."""
    return {"name": "Map", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-32, -173], "size": [205, 205]},
        {"type": "Image", "sprite": "RushMap", "raycastTarget": False}]}


def traffic_templates():
    """Each template is a plain root holding its car and the car's path, so the path comes and goes
    with the car (the spawner places the root where the template stands: at the origin)."""
    out = {}
    for cars in TRAFFIC.values():
        for name, colour, points, stop in cars:
            car = {
                "template": "Car", "name": "Car", "tag": "Untagged",
                "position": [points[0][0], 0.1, points[0][1]], "euler": [0, heading(points[0], points[1]), 0],
                "components": [{"type": "WaypointDriver", "path": "Path", "loop": False, "targetSpeed": 9,
                                "cornerSpeed": 5},
                               {"type": "OnCollision", "Prompt": "CrashPrompt"}],
                "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": colour}]}],
                "children": [crash_prompt()],
            }
            out[name] = {"name": name, "components": [{"type": "DestroyMeAfter", "DestroyAfter": CAR_LIFETIME}],
                         "children": [car, path("Path", points, {stop: 3})]}
    return out


def spawners():
    return [{"name": f"Spawner{leg}", "active": False,
             "components": [{"type": "CarSpawner", "Cars": [c[0] for c in cars]}]}
            for leg, cars in TRAFFIC.items()]


def place_volume(k):
    ident, label, (x, z), h = PLACES[k]
    n = k + 1
    events = [call("LevelManager", "GameManager", "Score", 1),
              call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken")]
    if n < len(PLACES):
        events += [call("LevelManager", "GameManager", "Change_Task", f"Delivered to {label}!"),
                   call(f"AfterPlace{n}", "ActivateDeactive", "ObjectToActivate"),
                   call(f"AfterPlace{n}", "ActivateDeactive", "ObjectToDeActivate")]
    else:
        events = [call("LevelManager", "GameManager", "timer", False)] + events + [
            call("LevelManager", "GameManager", "Change_Task", "All four delivered!"),
            call(f"AfterPlace{n}", "ActivateDeactive", "ObjectToDeActivate"),
            call("LevelManager", "GameManager", "FinishLine"),
            call("LevelManager", "GameManager", "callLevelComplete", 1.0)]
    v = checkpoint(ident, x, z, h, events)
    v["children"].append({"name": "Sign", "position": [8.5, 2.2, 0], "scale": [1.2, 4.4, 1.2],
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#ffd54a",
                                          "emissive": [0.35, 0.28, 0.05]}]})
    v["children"].append(map_marker("MapMarker", (9, 0.2, 9), "#ffd54a"))
    if n > 1:
        v["active"] = False
    return v


def sequencing():
    """The switches between the legs: a delivery starts the fade, swaps the spawners and, under
    the black, reveals the next place and its card."""
    objs = []
    for n in range(1, len(PLACES) + 1):
        if n < len(PLACES):
            _i, label, _p, _h = PLACES[n]
            objs.append(switch(f"AfterPlace{n}", activate=[f"Fade{n}", f"Spawner{n + 1}", f"Reveal{n + 1}"],
                               deactivate=[f"Spawner{n}"]))
            objs.append({"name": f"Fade{n}", "active": False, "components": [{"type": "Fade_Call", "fadeEvent": [
                call("LevelManager", "GameManager", "Change_Task", f"Deliver to {label}"),
                call(f"Deliveries/Card{n + 1}", "AnimDelay", "StartAnim")]}]})
            objs.append(switch(f"Reveal{n + 1}", activate=[PLACES[n][0], f"Deliveries/Card{n + 1}"], after_on=1.5))
        else:
            objs.append(switch(f"AfterPlace{n}", deactivate=["Deadline", f"Spawner{n}"]))
    objs.append(switch("Go", activate=["Deadline", "Deliveries/Card1"], deactivate=["StartGate"]))
    objs.append(switch("Begin", activate=["Deliveries/Countdown", "Spawner1"]))
    objs.append({"name": "Deadline", "active": False, "components": [{"type": "TimedEvent", "waitTime": DEADLINE,
        "triggerEvent": [call("LevelManager", "GameManager", "timer", False),
                         call("LevelManager", "GameManager", "callLevelFail", "Out of Time: the Shops Have Shut")]}]})
    return objs


def deliveries_canvas():
    cards = []
    for n, (_i, label, _p, _h) in enumerate(PLACES, start=1):
        cards.append({
            "name": f"Card{n}", "active": False,
            "components": [centred((0, 200), (560, 110)), {"type": "Image", "color": "#1b2433e6", "raycastTarget": False},
                           {"type": "PanelTween", "duration": 0.35, "closedScale": [0, 0]},
                           {"type": "ActivateOnEnable", "PanelTweenStart": f"Deliveries/Card{n}"},
                           {"type": "AnimDelay", "delay": 3, "startAtFirstFrame": n == 1}],
            "children": [text("Title", (0, 22), (540, 40), f"DELIVERY {n} OF {len(PLACES)}", font=24,
                              colour="#ffd54aff"),
                         text("Where", (0, -20), (540, 44), f"Take the parcel to {label}", font=30)]})
    countdown = {
        "name": "Countdown", "active": False,
        "components": [full_screen(), {"type": "Animator", "controller": "Countdown321"},
                       {"type": "_321", "animEndEvent": [
                           call("LevelManager", "GameManager", "timer", True),
                           call("LevelManager", "GameManager", "Change_Task", f"Deliver to {PLACES[0][1]}"),
                           call("Go", "ActivateDeactive", "ObjectToActivate"),
                           call("Go", "ActivateDeactive", "ObjectToDeActivate")]}],
        "children": [text(name, (0, 80), (400, 200), words, font=140, colour=colour, active=False)
                     for name, words, colour in [("Three", "3", "#ffffffff"), ("Two", "2", "#ffffffff"),
                                                 ("One", "1", "#ffffffff"), ("Green", "GO!", "#5ee07aff")]],
    }
    return {"name": "Deliveries", "layer": "UI", "components": [{"type": "Canvas", "sortOrder": 2}, full_screen()],
            "children": [countdown, *cards]}


def countdown_controller():
    keys = lambda on, off: [[0, False], [on, True], [off, False]]  # noqa: E731
    return {
        "clips": {"Count": {"length": 4, "curves": [
            {"path": "Three", "property": "active", "keys": [[0, True], [1, False]]},
            {"path": "Two", "property": "active", "keys": keys(1, 2)},
            {"path": "One", "property": "active", "keys": keys(2, 3)},
            {"path": "Green", "property": "active", "keys": keys(3, 4)}],
            "events": [{"time": 3, "op": "AnimEnd"}]}},
        "layers": [{"name": "Base", "states": [{"name": "Count", "clip": "Count"}]}],
    }


def scene():
    targets = [p[0] for p in PLACES]
    objects = [
        {"name": "Sun", "euler": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.45, 0.46, 0.5], "fog": True,
                                            "fogColor": "#b8cde0", "fogStart": 60, "fogEnd": 260}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2.6, 4],
         "components": [{"type": "Camera", "farClip": 400, "backgroundColor": "#b8cde0",
                         "cullingMask": ["Default", "TransparentFX", "Ignore Raycast", "Water", "UI"]},
                        {"type": "ChaseCamera", "distance": 7, "height": 2.4}, {"type": "AudioListener"}]},
        map_camera(),
        road_map(),
        {"name": "Land", "children": [{"name": "Grass", "position": [80, -0.52, 70], "scale": [260, 1, 240],
                                       "components": [{"type": "BoxCollider"},
                                                      {"type": "Surface", "grip": 0.75, "rollingDrag": 0.08},
                                                      {"type": "MeshRenderer", "mesh": "Box", "color": "#6f8f58"}]}]},
        roads(),
        blocks(),
        {"name": "Edge", "children": [
            {"name": name, "position": [x, 1.5, z], "scale": [sx, 3, sz],
             "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "color": "#8a8f96"}]}
            for name, x, z, sx, sz in [("North", 80, 186, 260, 2), ("South", 80, -46, 260, 2),
                                       ("East", 206, 70, 2, 234), ("West", -46, 70, 2, 234)]]},
        {"name": "Props", "children": [place("Barrier", x, -8) for x in (-3, 0, 3)] +
         [place("Fence", 40, -10), place("Fence", 60, -10), place("Fence", 100, 150), place("Fence", 80, 150)]},
        {"name": "StartGate", "position": [0, 0, 22], "components": [
            {"type": "BoxCollider", "size": [12, 1.4, 0.5], "center": [0, 0.7, 0]}],
         "children": [{"name": "Boom", "position": [0, 1, 0], "scale": [12, 0.3, 0.3],
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#e8c020",
                                       "emissive": [0.3, 0.25, 0]}]}]},
        *spawners(),
        {"name": "SpawnPoint", "position": [3, 0.1, 12]},
        {"template": "Car", "name": "PlayerCar", "active": False, "position": [3, 0.1, 12],
         "components": [{"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake",
                         "steerAxis": "Horizontal", "ebrakeAxis": "Jump"},
                        {"type": "Car_Position"}, {"type": "AirborneStuntDetector"}],
         "children": [{"name": "Launcher", "position": [0, 1.6, 2.5]},
                      map_marker("MapArrow", (6, 0.2, 10), "#ffffff"),
                      map_marker("MapArrowNose", (2.5, 0.2, 4), "#ffffff", position=(0, 4, 7))]},
        *[place_volume(k) for k in range(len(PLACES))],
        *sequencing(),
        {"template": "HUD", "components": [{"type": "VehicleSelector", "vehicles": ["PlayerCar"],
                                            "spawnPoint": "SpawnPoint", "chaseCamera": "Main Camera"}],
         "overrides": [{"path": "InGame", "children": [map_picture()]},
                       {"path": "InGame/Fire", "active": False},
                       {"path": "InGame/Speed", "components": [{"type": "SpeedReadout", "selector": "HUD"}]},
                       {"path": "InGame/Objective", "components": [{"type": "ObjectivePointer", "selector": "HUD", "targets": targets}]},
                       {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "total": 4,
                                                                          "word": "Delivery"}]}]},
        deliveries_canvas(),
        story_pages(),
        {"name": "LevelManager", "components": [{
            "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
            "_go_Rocket1": "PlayerCar/Launcher", "_go_missile": "Missile", "levelEnemies": len(PLACES),
            "Txt_Chapter": "CHAPTER 8", "Txt_LvlDescription":
                "Rush hour downtown: four parcels, four stops, and every street full of traffic.",
            "InstructionText": "Deliver to the four places in order",
            "Starting_Story": ["Five o'clock, and downtown is one long jam.",
                               "Four parcels must reach their shops before they shut."],
            "Story": ["Go on green and deliver in order: the pointer shows the next stop. A crash costs "
                      f"time, not the job, but the shops shut in {DEADLINE} seconds."],
            "GameStartEvent": [call("LevelManager", "GameManager", "Change_Task", "Wait for the green light"),
                               call("Begin", "ActivateDeactive", "ObjectToActivate")],
            "_threeStars": 101, "_twoStars": 150}]},
    ]
    return {"scene": "Level-8", "objects": objects}


def write(rel, data):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("scenes/Level-8.json", scene())
    for name, t in traffic_templates().items():
        write(f"templates/{name}.json", t)
    write("animations/Countdown321.json", countdown_controller())


if __name__ == "__main__":
    main()
