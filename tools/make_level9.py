#!/usr/bin/env python3
"""Writes content/scenes/Level-9.json ("Night Storm").

At night in heavy rain the player runs from the police out of town to the harbour: a long road
north, a jog east, north again past a side street where a second police car waits, and east to the
quays. The first police car carries the missile launcher: every few seconds a missile flies from
its roof the way the player is heading. Turrets on the way open fire as the player passes. A police
car that touches the player catches them. Run it again after changing the layout:
python3 tools/make_level9.py"""
import json
import os

from story_level_parts import call, checkpoint, place, story_pages, switch, tile

ROOT = os.path.join(os.path.dirname(__file__), "..", "content")
NIGHT = "#0d1220"
CAUSES = ["You Were Caught", "Busted in the Storm"]


def roads():
    r = [tile("RoadStraight", "StartRoad", 0, -20), tile("RoadStraight", "PoliceYard", 0, -40)]
    r += [tile("RoadStraight", f"NorthA{z}", 0, z) for z in range(0, 260, 20) if z != 120]
    r.append(tile("RoadT", "OldTownT", 0, 120))
    r.append(tile("RoadCurve", "FirstBend", 0, 260, 0))
    r += [tile("RoadStraight", f"EastA{x}", x, 260, 90) for x in range(20, 160, 20)]
    r.append(tile("RoadCurve", "SecondBend", 160, 260, 180))
    r += [tile("RoadStraight", f"NorthB{z}", 160, z) for z in range(280, 420, 20) if z != 340]
    r.append(tile("RoadT", "DockT", 160, 340, 0))
    r += [tile("RoadStraight", f"DockStreet{x}", x, 340, 90) for x in (180, 200)]
    r.append(tile("RoadCurve", "ThirdBend", 160, 420, 0))
    r += [tile("RoadStraight", f"EastB{x}", x, 420, 90) for x in range(180, 320, 20)]
    r.append(tile("RoadStraight", "OldTownStreet", 20, 120, 90))
    return {"name": "Roads", "children": r}


def town():
    b = []
    colours = ["#5b5f6e", "#6e5448", "#4f6660", "#585c70"]
    k = 0
    for z in range(0, 240, 40):
        for x in (-20, 20):
            if (x, z) == (20, 120):
                continue
            b.append(tile("Pavement", f"Lot{x}_{z}", x, z))
            b.append(place(["BuildingTall", "BuildingMedium", "BuildingLong", "BuildingSmall"][k % 4], x, z,
                           90 if x < 0 else 270, colours[k % 4]))
            k += 1
    for z in range(10, 250, 30):
        b.append(place("LampPost", 7.5, z, 270))
    for x in range(30, 160, 30):
        b.append(place("LampPost", x, 252, 0))
    for z in range(290, 420, 30):
        b.append(place("LampPost", 152.5, z, 90))
    # The harbour: quays north of the last road, a container yard at its end.
    for x in range(180, 340, 20):
        b.append(tile("Quay", f"Quay{x}", x, 440, 180))
    b.append(tile("ContainerYard", "Yard", 340, 420))
    return {"name": "Town", "children": b}


def turret(name, x, z, facing, trigger_at):
    """A gun tower beside the road; its muzzle flashes (`Shoot_`) when the player drives past."""
    return [
        {"name": name, "position": [x, 0, z], "euler": [0, facing, 0], "components": [
            {"type": "BoxCollider", "size": [3, 6, 3], "center": [0, 3, 0]}],
         "children": [
             {"name": "Tower", "position": [0, 3, 0], "scale": [3, 6, 3],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#3a3f48"}]},
             {"name": "Barrel", "position": [0, 6.4, 1.6], "scale": [0.5, 0.5, 3],
              "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#22262c"}]},
             {"name": "Gun", "active": False, "components": [{"type": "Shoot_", "Lights_Obj": f"{name}/Gun/Flash"}],
              "children": [{"name": "Flash", "active": False, "position": [0, 6.4, 3.4], "scale": [1.2, 1.2, 1.2],
                            "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": "#ffcf5a",
                                            "emissive": [1, 0.7, 0.2]}]}]}]},
        {"name": f"{name}Sight", "position": [trigger_at[0], 0, trigger_at[1]], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [30, 6, 30], "center": [0, 2, 0]},
            {"type": "CarTrigger", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                call(f"{name}Open", "ActivateDeactive", "ObjectToActivate")],
             "TriggerExitEvent": [call(f"{name}Open", "ActivateDeactive", "ObjectToDeActivate")]}]},
        switch(f"{name}Open", activate=[f"{name}/Gun"], deactivate=[f"{name}/Gun"]),
    ]


def police(name, at, facing, extra_children=()):
    return {
        "template": "Car", "name": name, "tag": "Police", "position": [at[0], 0.1, at[1]], "euler": [0, facing, 0],
        "components": [
            {"type": "ChaseDriver", "target": "PlayerCar", "chaseOnStart": False, "topSpeed": 17,
             "giveUpDistance": 400, "caughtEvent": [call(name, "PoliceTrigger", "Trigger")]},
            {"type": "PoliceTrigger", "Causes": CAUSES},
        ],
        "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#1c2a5a"}]},
                      {"path": "Cabin", "components": [{"type": "MeshRenderer", "color": "#e8e8f0"}]}],
        "children": [{"template": "Siren", "position": [0, 1.6, 0]}, *extra_children],
    }


def checkpoints():
    spots = [("checkpoint1", 0, 150, 0), ("checkpoint2", 100, 260, 90), ("checkpoint3", 160, 370, 0)]
    out = []
    for n, (ident, x, z, h) in enumerate(spots, start=1):
        out.append(checkpoint(ident, x, z, h, [
            call("LevelManager", "GameManager", "Score", 1),
            call("LevelManager", "GameManager", "Change_Task", f"Checkpoint {n} of 3: keep going"),
            call("HUD/InGame/CheckpointFlash", "CheckpointFlash", "Taken")]))
    return out


def scene():
    objects = [
        {"name": "Moon", "euler": [35, 150, 0], "components": [{"type": "Light", "color": "#8fa4d8",
                                                                 "intensity": 0.35}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.13, 0.15, 0.22],
                                            "fog": True, "fogColor": NIGHT, "fogStart": 15, "fogEnd": 140}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2.6, -8],
         "components": [{"type": "Camera", "farClip": 300, "backgroundColor": NIGHT},
                        {"type": "ChaseCamera", "distance": 7, "height": 2.4}, {"type": "AudioListener"},
                        {"type": "Clay_Shader", "Threshold": 0.3, "DotSize": 1, "Background": 3},
                        {"type": "ClayLookSwitch"}],
         "children": [{"template": "Rain", "position": [0, 8, 10],
                       "components": [{"type": "ParticleIdenticalRotation"}]}]},
        {"name": "Land", "children": [{"name": "Grass", "position": [150, -0.52, 200], "scale": [420, 1, 520],
                                       "components": [{"type": "BoxCollider"},
                                                      {"type": "Surface", "grip": 0.7, "rollingDrag": 0.09},
                                                      {"type": "MeshRenderer", "mesh": "Box", "color": "#24331f"}]}]},
        {"name": "Sea", "children": [
            {"name": "Water", "layer": "Water", "position": [260, -1.2, 500], "scale": [240, 1, 100],
             "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": "#13263ad9"}]},
            {"name": "Seabed", "position": [260, -3.6, 500], "scale": [240, 2.8, 100],
             "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "color": "#1c252c"}]}]},
        {"name": "Edge", "children": [
            {"name": n, "position": [x, 1.5, z], "scale": [sx, 3, sz],
             "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "color": "#3a3f48"}]}
            for n, x, z, sx, sz in [("West", -60, 200, 2, 520), ("South", 150, -60, 420, 2),
                                    ("East", 362, 200, 2, 520)]]},
        roads(),
        town(),
        {"name": "Props", "children": [place("Barrier", x, -49) for x in (-3, 0, 3)]},
        *turret("TurretA", 30, 275, 200, (40, 260)),
        *turret("TurretB", 140, 330, 90, (160, 320)),
        *turret("TurretC", 240, 405, 0, (240, 420)),
        {"name": "SpawnPoint", "position": [3, 0.1, 0]},
        {"template": "Car", "name": "PlayerCar", "active": False, "position": [3, 0.1, 0],
         "components": [{"type": "BasicInput", "accelAxis": "Accelerate", "brakeAxis": "Brake",
                         "steerAxis": "Horizontal", "ebrakeAxis": "Jump"},
                        {"type": "Car_Position"}, {"type": "AirborneStuntDetector"},
                        {"type": "GetHitMissile", "_f_explosionForce": 4000, "_f_explosionRadius": 6}]},
        police("PoliceA", (3, -40), 0, [{"name": "Launcher", "position": [0, 3.2, 4]}]),
        police("PoliceB", (190, 343), 270),
        {"name": "DockStreetWatch", "position": [160, 0, 348], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [14, 4, 3], "center": [0, 1.5, 0]},
            {"type": "CarTrigger", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                call("PoliceB", "ChaseDriver", "startChase"),
                call("LevelManager", "GameManager", "Change_Task", "A second car ahead: get past it!")]}]},
        {"name": "Launch", "components": [{"type": "MissilePlaceInformer", "_go_Rocket_1": "PoliceA/Launcher"}]},
        {"name": "MissileLauncher", "active": False, "components": [{"type": "MMBombInitializer", "_uicontroller": "HUD"}]},
        switch("Chase", activate=["MissileLauncher"]),
        *checkpoints(),
        {"name": "HarbourGate", "position": [300, 0, 420], "euler": [0, 90, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [14, 4, 4], "center": [0, 1.5, 0]},
            {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
                call("LevelManager", "GameManager", "timer", False),
                call("PoliceA", "ChaseDriver", "stopChase"),
                call("PoliceB", "ChaseDriver", "stopChase"),
                call("Chase", "ActivateDeactive", "ObjectToDeActivate"),
                call("LevelManager", "GameManager", "Change_Task", "Safe on the quay!"),
                call("LevelManager", "GameManager", "FinishLine"),
                call("LevelManager", "GameManager", "callLevelComplete", 1.0)]}],
         "children": [{"name": "Arch", "position": [0, 5, 0], "scale": [14, 0.8, 0.8],
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#2e86de",
                                       "emissive": [0.1, 0.3, 0.6]}]}]},
        {"template": "HUD", "components": [{"type": "VehicleSelector", "vehicles": ["PlayerCar"],
                                            "spawnPoint": "SpawnPoint", "chaseCamera": "Main Camera"}],
         "overrides": [{"path": "InGame/Fire", "active": False},
                       {"path": "InGame/Speed", "components": [{"type": "SpeedReadout", "selector": "HUD"}]},
                       {"path": "InGame/Objective", "components": [{"type": "ObjectivePointer", "selector": "HUD", "targets": [
                           "checkpoint1", "checkpoint2", "checkpoint3", "HarbourGate"]}]},
                       {"path": "InGame/CheckpointFlash", "components": [{"type": "CheckpointFlash", "total": 3}]}]},
        story_pages(),
        {"name": "LevelManager", "components": [{
            "type": "GameManager", "Activatecheck": True, "vehicleIndex": 0, "PlayerCar": "PlayerCar",
            "_go_Rocket1": "PoliceA/Launcher", "_go_missile": "Missile", "levelEnemies": 3,
            "Txt_Chapter": "CHAPTER 9", "Txt_LvlDescription":
                "A storm, a tip-off and every patrol in town: get the evidence to the boat at the harbour.",
            "InstructionText": "Outrun the police to the harbour",
            "Starting_Story": ["Midnight. Rain hammers the old town.",
                               "The boat leaves the harbour at one, with or without you."],
            "Story": ["The police are right behind you, and the lead car fires missiles. Keep ahead of "
                      "them: if a police car touches you, you are caught. Follow the pointer to the harbour."],
            "GameStartEvent": [call("LevelManager", "GameManager", "timer", True),
                               call("LevelManager", "GameManager", "Change_Task", "Outrun the police to the harbour"),
                               call("PoliceA", "ChaseDriver", "startChase"),
                               call("Chase", "ActivateDeactive", "ObjectToActivate")],
            "_threeStars": 54, "_twoStars": 81}]},
    ]
    return {"scene": "Level-9", "objects": objects}


def main():
    with open(os.path.join(ROOT, "scenes", "Level-9.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
