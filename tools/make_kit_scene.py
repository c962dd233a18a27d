#!/usr/bin/env python3
"""Writes content/scenes/Kit-Test.json, the level kit's test ground: eight traffic cars on a loop
road, two police cars chasing a getaway car round an outer ring road, a helicopter flying its
route, and the fire truck spraying a fire. Built from plain boxes and planes. Run it again after
changing the layout: python3 tools/make_kit_scene.py"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "Kit-Test.json")

ROAD_WIDTH = 10
ROAD_COLOUR = "#4a4f57"
GRASS = {"type": "Surface", "grip": 0.75, "rollingDrag": 0.08}
# Half the size of the field the roads lie in; a wall runs round its edge.
FIELD_X, FIELD_Z = 230, 190


def fence():
    walls = []
    for name, at, size in [("North", (0, FIELD_Z), (2 * FIELD_X, 2)), ("South", (0, -FIELD_Z), (2 * FIELD_X, 2)),
                           ("East", (FIELD_X, 0), (2, 2 * FIELD_Z)), ("West", (-FIELD_X, 0), (2, 2 * FIELD_Z))]:
        walls.append({"name": name, "position": [at[0], 1.5, at[1]], "scale": [size[0], 3, size[1]],
                      "components": [{"type": "BoxCollider"},
                                     {"type": "MeshRenderer", "mesh": "Box", "color": "#8a8f96"}]})
    return {"name": "Fence", "children": walls}


def rounded_rectangle(half_x, half_z, radius, spacing):
    """Points round a rounded rectangle about `spacing` metres apart, starting at the middle of
    its near (-z) side heading +x."""
    straight_x = 2 * (half_x - radius)
    straight_z = 2 * (half_z - radius)
    perimeter = 2 * straight_x + 2 * straight_z + 2 * math.pi * radius
    count = max(8, round(perimeter / spacing))
    points = []
    for i in range(count):
        d = perimeter * i / count
        points.append(point_at(d, half_x, half_z, radius))
    return points


def point_at(d, hx, hz, r):
    """The point `d` metres round the rounded rectangle: along its near (-z) side towards +x, up
    the +x side, back along the far side and down the -x side, each corner a quarter circle."""
    sx, sz = 2 * (hx - r), 2 * (hz - r)
    quarter = math.pi * r / 2
    legs = [
        ("line", (0, -hz), (1, 0), sx / 2),
        ("arc", (hx - r, -(hz - r)), -90, quarter),
        ("line", (hx, -(hz - r)), (0, 1), sz),
        ("arc", (hx - r, hz - r), 0, quarter),
        ("line", (hx - r, hz), (-1, 0), sx),
        ("arc", (-(hx - r), hz - r), 90, quarter),
        ("line", (-hx, hz - r), (0, -1), sz),
        ("arc", (-(hx - r), -(hz - r)), 180, quarter),
        ("line", (-(hx - r), -hz), (1, 0), sx / 2),
    ]
    for kind, origin, how, length in legs:
        if d <= length + 1e-9:
            if kind == "line":
                return (origin[0] + how[0] * d, origin[1] + how[1] * d)
            # Round the centre `origin` from the angle `how` (degrees from +x towards +z).
            a = math.radians(how) + d / r
            return (origin[0] + r * math.cos(a), origin[1] + r * math.sin(a))
        d -= length
    return (0, -hz)


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def path_object(name, points, height=0.0):
    return {
        "name": name,
        "children": [{"name": f"{name}{i}", "position": [round(x, 3), height, round(z, 3)]}
                     for i, (x, z) in enumerate(points)],
    }


def road(name, points):
    """Flat road boxes along a closed path: one per leg, a little longer so the joints overlap."""
    pieces = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        length = math.dist(a, b) + ROAD_WIDTH * 0.5
        pieces.append({
            "name": f"{name}{i}",
            "position": [round((a[0] + b[0]) / 2, 3), -0.49, round((a[1] + b[1]) / 2, 3)],
            "euler": [0, round(heading(a, b), 3), 0],
            "scale": [ROAD_WIDTH, 1, round(length, 3)],
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "Box", "color": ROAD_COLOUR}],
        })
    return {"name": name, "children": pieces}


def car(name, tag, at, towards, components, colour=None):
    o = {"template": "Car", "name": name, "tag": tag, "position": [round(at[0], 3), 0.1, round(at[1], 3)],
         "euler": [0, round(heading(at, towards), 3), 0], "components": components}
    if colour:
        o["overrides"] = [{"path": "Body", "components": [{"type": "MeshRenderer", "color": colour}]}]
    return o


def main():
    town = rounded_rectangle(70, 40, 22, 22)
    ring = rounded_rectangle(150, 110, 40, 30)
    sky = [(-110, -80), (110, -80), (110, 80), (-110, 80)]
    objects = [
        {"name": "Sun", "euler": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        {"name": "Weather", "components": [{"type": "RenderSettings", "ambientColor": [0.45, 0.47, 0.5]}]},
        {"name": "Overview", "tag": "MainCamera", "position": [0, 260, -170], "euler": [55, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 800}]},
        {"name": "Ground", "position": [0, -0.5, 0], "scale": [2 * FIELD_X, 1, 2 * FIELD_Z],
         "components": [{"type": "BoxCollider"}, GRASS, {"type": "MeshRenderer", "mesh": "Box", "color": "#6f9a4e"}]},
        fence(),
        road("TownRoad", town),
        road("RingRoad", ring),
        path_object("TownLoop", town),
        path_object("Ring", ring),
        path_object("RingBack", list(reversed(ring))),
        path_object("ChopperRoute", sky, 25),
    ]
    # Eight traffic cars, evenly round the town loop, each heading for the next waypoint.
    colours = ["#3a6ea8", "#d8b030", "#e8e8e8", "#2f8a57", "#8a3a8a", "#e07b24", "#3a3a3a", "#a8c8e0"]
    step = len(town) // 8
    for k in range(8):
        i = k * step
        at = town[i]
        ahead = town[(i + 1) % len(town)]
        objects.append(car(f"Traffic{k}", "Untagged", at, ahead,
                           [{"type": "WaypointDriver", "path": "TownLoop", "targetSpeed": 9 + (k % 4)}], colours[k]))
    # The getaway: a car-shaped kinematic body the police chase, scripted round the ring.
    objects.append({
        "name": "Getaway", "tag": "Player", "position": [ring[0][0], 0.6, ring[0][1]],
        "components": [{"type": "Rigidbody", "mass": 1200, "isKinematic": True, "useGravity": False},
                       {"type": "BoxCollider", "size": [1.8, 1.2, 4.2]},
                       {"type": "PathFollower", "path": "Ring", "speed": 17}],
        "children": [{"name": "Body", "scale": [1.8, 1.2, 4.2],
                      "components": [{"type": "MeshRenderer", "mesh": "Box", "color": "#c8322a"}]}],
    })
    # Two police cars: patrol the ring the other way round, chase the getaway when they meet it,
    # and take up the chase again after a catch.
    back = list(reversed(ring))
    for k, i in enumerate([len(back) // 3, 2 * len(back) // 3]):
        at, ahead = back[i], back[(i + 1) % len(back)]
        name = f"Police{k}"
        objects.append(car(name, "Police", at, ahead, [
            {"type": "WaypointDriver", "path": "RingBack", "targetSpeed": 12},
            {"type": "ChaseDriver", "target": "Getaway", "chaseOnStart": False, "topSpeed": 22, "giveUpDistance": 160, "spotDistance": 80,
             "caughtEvent": [{"target": name, "type": "ChaseDriver", "op": "startChase"}]},
        ], "#1c2a5a"))
    objects.append({"template": "Helicopter", "name": "Chopper", "position": [sky[0][0], 25, sky[0][1]],
                    "components": [{"type": "PathFollower", "path": "ChopperRoute", "speed": 16}]})
    # The fire truck in the middle of town, its cannon on a fire 15 m ahead from the first second.
    objects.append({"template": "FireTruck", "name": "FireEngine", "position": [0, 0.3, -8]})
    objects.append({
        "name": "Fire", "tag": "Fire", "position": [0, 1, 6.8],
        "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
                       {"type": "ParticleSystem", "rateOverTime": 40, "startLifetime": 0.8, "startSpeed": 2,
                        "coneAngle": 20, "startSize": 0.8},
                       {"type": "ParticleLook", "startColor": [1, 0.6, 0.1, 1], "endColor": [0.6, 0.1, 0, 0],
                        "additive": True},
                       {"type": "FireCollision"}],
    })
    objects.append({"name": "Spray", "components": [{"type": "TimedEvent", "waitTime": 1, "triggerEvent": [
        {"target": "FireEngine/Turret", "type": "WaterTurret", "op": "startSpray"}]}]})
    with open(OUT, "w") as f:
        json.dump({"scene": "Kit-Test", "objects": objects}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
