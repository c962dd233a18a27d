#!/usr/bin/env python3
"""Writes the city-piece templates of content/templates/city/ (python3 tools/make_city_pieces.py).

Every piece is built from primitive meshes in flat colours. Ground pieces are tiles of one grid,
TILE metres square, centred on their origin, their ground's top at y = 0 and their road running
along z (north) before any turn. Buildings and props stand on their origin at y = 0. The numbers
here are the kit's measures; content/README.md explains them to level designers.
"""
import json
import math
import os

TILE = 20.0  # the grid: one ground piece, metres
ROAD = 12.0  # road width, kerb to kerb; two lanes, their centres LANE m either side of the middle
LANE = 3.0
ROAD_TOP = 0.02  # the road lies this far above the pavement, so its collider is the one a wheel meets
MARK_TOP = 0.03  # lane markings, drawn only
SLAB = 0.5  # thickness of ground slabs
# Ground slabs reach this far into the next tile. The physics rounds a box's edges by a few
# centimetres, so two boxes that only meet leave a groove that throws a wheel; overlapping, a
# wheel at the seam meets the flat top of one of them.
OVERLAP = 0.2

COLOURS = {
    "pavement": "#b9bec4", "road": "#5a6068", "line": "#f5f6fa", "concrete": "#a7a9a6",
    "window": "#34495e", "roof": "#6f767d", "trunk": "#6d4c33", "leaves": "#3f7d4e", "metal": "#4a4f57",
    "lamp": "#fff3c4", "red": "#d63c2f", "white": "#f5f6fa", "orange": "#ff7b22", "wood": "#9a7148",
    "crate": "#b07a3c", "water": "#2e6f9ed9", "seabed": "#3b4a52", "yellow": "#f1c40f", "dark": "#2d3436",
}
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "city")


def r(v):
    """Rounds to centimetres and writes whole numbers without a point."""
    v = round(v, 3)
    return int(v) if v == int(v) else v


def part(name, position, scale, colour, mesh="Box", collider=None, euler=None, emissive=None, layer=None):
    """One drawn part; `collider` adds a box collider of the part's own size ("box")."""
    o = {"name": name}
    if layer:
        o["layer"] = layer
    o["position"] = [r(c) for c in position]
    if euler:
        o["euler"] = [r(c) for c in euler]
    o["scale"] = [r(c) for c in scale]
    comps = []
    if collider == "box":
        comps.append({"type": "BoxCollider"})
    look = {"type": "MeshRenderer", "mesh": mesh, "color": COLOURS.get(colour, colour)}
    if emissive:
        look["emissive"] = emissive
    comps.append(look)
    o["components"] = comps
    return o


def group(name, children, position=(0, 0, 0)):
    o = {"name": name}
    if any(position):
        o["position"] = [r(c) for c in position]
    o["children"] = children
    return o


def piece(name, children, components=None, layer="Default"):
    o = {"name": name, "layer": layer}
    if components:
        o["components"] = components
    o["children"] = children
    return o


# --- ground tiles -----------------------------------------------------------------------------

def pavement_slab():
    return part("Pavement", (0, -SLAB / 2, 0), (TILE + 2 * OVERLAP, SLAB, TILE + 2 * OVERLAP), "pavement", collider="box")


def road_slab(name, centre_x, centre_z, size_x, size_z, heading=0):
    return part(name, (centre_x, ROAD_TOP - SLAB / 2, centre_z), (size_x, SLAB, size_z), "road", collider="box",
                euler=(0, heading, 0) if heading else None)


def mark(name, x, z, width, length, heading=0):
    return part(name, (x, MARK_TOP - 0.005, z), (width, 0.01, length), "line", euler=(0, heading, 0) if heading else None)


def centre_dashes(z_from, z_to, x=0.0, prefix="Dash"):
    """Dashes 2 m long every 4 m along z, between z_from and z_to."""
    out, z, i = [], z_from + 2.0, 0
    while z < z_to - 1.0 + 1e-6:
        out.append(mark(f"{prefix}{i}", x, z, 0.2, 2.0))
        z += 4.0
        i += 1
    return out


def edge_line(name, x, z_from, z_to):
    return mark(name, x, (z_from + z_to) / 2, 0.15, z_to - z_from)


def zebra(name, centre, along_x):
    """A pedestrian crossing on one arm of a junction: stripes across the road."""
    stripes = []
    for i in range(5):
        offset = -ROAD / 2 + 1.2 + i * 2.4
        if along_x:  # the arm runs along x, stripes lie along x, side by side in z
            stripes.append(mark(f"Stripe{i}", 0, offset, 3.0, 1.0))
        else:
            stripes.append(mark(f"Stripe{i}", offset, 0, 1.0, 3.0))
    return group(name, stripes, centre)


def road_straight():
    half, edge = TILE / 2, ROAD / 2 - 0.4
    marks = centre_dashes(-half, half) + [edge_line("EdgeWest", -edge, -half, half),
                                          edge_line("EdgeEast", edge, -half, half)]
    return piece("RoadStraight",
                 [pavement_slab(), road_slab("Road", 0, 0, ROAD, TILE + 2 * OVERLAP), group("Markings", marks)])


def road_curve():
    """From the south edge round to the east edge, about the tile's south-east corner."""
    corner = (TILE / 2, -TILE / 2)
    radius, steps = TILE / 2, 9
    step = 90.0 / steps
    outer = radius + ROAD / 2
    roads, marks = [], []
    for i in range(steps):
        theta = 180.0 - step * (i + 0.5)  # from the south edge (180) to the east edge (90)
        t = math.radians(theta)
        cx, cz = corner[0] + radius * math.cos(t), corner[1] + radius * math.sin(t)
        length = outer * math.radians(step) + 0.1  # overlapping a little, so no gap shows
        roads.append(road_slab(f"Road{i}", cx, cz, ROAD, length, heading=-theta))
        for side, rr in (("West", radius + ROAD / 2 - 0.4), ("East", radius - ROAD / 2 + 0.4)):
            ex, ez = corner[0] + rr * math.cos(t), corner[1] + rr * math.sin(t)
            marks.append(mark(f"Edge{side}{i}", ex, ez, 0.15, rr * math.radians(step) + 0.02, heading=-theta))
        if i % 2 == 0:
            marks.append(mark(f"Dash{i // 2}", cx, cz, 0.2, radius * math.radians(step) * 1.0, heading=-theta))
    return piece("RoadCurve", [pavement_slab()] + roads + [group("Markings", marks)])


def road_crossing():
    half, inner = TILE / 2, ROAD / 2
    arm = (half + inner) / 2  # the middle of each 4 m arm
    marks = [zebra("CrossingNorth", (0, 0, arm), False), zebra("CrossingSouth", (0, 0, -arm), False),
             zebra("CrossingEast", (arm, 0, 0), True), zebra("CrossingWest", (-arm, 0, 0), True)]
    return piece("RoadCrossing", [pavement_slab(), road_slab("RoadNorthSouth", 0, 0, ROAD, TILE + 2 * OVERLAP),
                                  road_slab("RoadEastWest", 0, 0, TILE + 2 * OVERLAP, ROAD), group("Markings", marks)])


def road_t():
    """The road runs north-south; a branch leaves to the east."""
    half, inner, edge = TILE / 2, ROAD / 2, ROAD / 2 - 0.4
    arm = (half + inner) / 2
    marks = [edge_line("EdgeWest", -edge, -half, half),
             edge_line("EdgeEastSouth", edge, -half, -inner), edge_line("EdgeEastNorth", edge, inner, half),
             zebra("CrossingEast", (arm, 0, 0), True)]
    marks += centre_dashes(-half, -inner, prefix="DashSouth") + centre_dashes(inner, half, prefix="DashNorth")
    return piece("RoadT", [pavement_slab(), road_slab("RoadNorthSouth", 0, 0, ROAD, TILE + 2 * OVERLAP),
                           road_slab("RoadEast", (half + OVERLAP) / 2, 0, half + OVERLAP, ROAD),
                           group("Markings", marks)])


def pavement_tile():
    joints = [mark(f"Joint{i}", 0, -TILE / 2 + 5 * (i + 1), TILE, 0.05) for i in range(3)]
    for j in joints:
        j["components"][0]["color"] = "#a9aeb4"
        j["position"][1] = 0.003
    return piece("Pavement", [pavement_slab(), group("Joints", joints)])


# --- buildings --------------------------------------------------------------------------------

def window_rows(width, depth, height, floor=3.0):
    """One band of windows a floor on each of the four faces."""
    rows, level = [], 0
    y = 1.6
    while y + 0.8 < height - 0.4:
        h = 1.2
        rows.append(part(f"WindowsSouth{level}", (0, y, -depth / 2 - 0.03), (width - 1.2, h, 0.1), "window"))
        rows.append(part(f"WindowsNorth{level}", (0, y, depth / 2 + 0.03), (width - 1.2, h, 0.1), "window"))
        rows.append(part(f"WindowsWest{level}", (-width / 2 - 0.03, y, 0), (0.1, h, depth - 1.2), "window"))
        rows.append(part(f"WindowsEast{level}", (width / 2 + 0.03, y, 0), (0.1, h, depth - 1.2), "window"))
        y += floor
        level += 1
    return rows


def building(name, width, depth, height, colour):
    body = part("Body", (0, height / 2, 0), (width, height, depth), colour, collider="box")
    roof = part("Roof", (0, height + 0.15, 0), (width + 0.4, 0.3, depth + 0.4), "roof")
    return piece(name, [body, roof, group("Windows", window_rows(width, depth, height))])


def garage():
    """A 12 x 14 m shed open to the south, room for a car or a truck inside."""
    w, d, h, t = 12.0, 14.0, 5.0, 0.4
    walls = [part("WallWest", (-w / 2 + t / 2, h / 2, 0), (t, h, d), "#8fa3b8", collider="box"),
             part("WallEast", (w / 2 - t / 2, h / 2, 0), (t, h, d), "#8fa3b8", collider="box"),
             part("WallBack", (0, h / 2, d / 2 - t / 2), (w, h, t), "#8fa3b8", collider="box"),
             part("Header", (0, h - 0.6, -d / 2 + t / 2), (w, 1.2, t), "#8fa3b8", collider="box"),
             part("Roof", (0, h + 0.15, 0), (w + 0.6, 0.3, d + 0.6), "roof", collider="box"),
             part("Floor", (0, ROAD_TOP - SLAB / 2, 0), (w - 2 * t, SLAB, d - t), "concrete", collider="box")]
    trim = [part(f"Stripe{i}", (-w / 2 + 0.75 + 1.5 * i, h - 1.1, -d / 2 - 0.03), (0.75, 0.2, 0.06),
                 "yellow" if i % 2 == 0 else "dark") for i in range(8)]
    trim.append(part("Sign", (0, h - 0.45, -d / 2 - 0.05), (4.0, 0.5, 0.1), "#2e86de", emissive=[0.1, 0.2, 0.4]))
    return piece("Garage", walls + [group("Trim", trim)])


def fire_station():
    """Two bays behind pale doors, a hose tower on the east and a sign, on one tile: the hall is
    14 x 10 m, the tower 4 x 4 m, and the apron in front reaches the tile's south edge."""
    w, d, h = 14.0, 10.0, 7.0
    x = -2.0  # the hall's middle; the tower stands east of it
    tower_x, tower_z = x + w / 2 + 2, d / 2 - 2
    parts = [part("Body", (x, h / 2, 0), (w, h, d), "#b03a2e", collider="box"),
             part("Roof", (x, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4), "white"),
             part("Tower", (tower_x, 6, tower_z), (4, 12, 4), "#b03a2e", collider="box"),
             part("TowerRoof", (tower_x, 12.2, tower_z), (4.6, 0.4, 4.6), "white"),
             part("Apron", (0, ROAD_TOP - SLAB / 2, -d / 2 - 2.5), (18, SLAB, 5), "concrete", collider="box")]
    details = []
    for i, door_x in enumerate((x - 3.5, x + 3.5)):
        details.append(part(f"Door{i}", (door_x, 2.3, -d / 2 - 0.04), (5.6, 4.6, 0.1), "#e8e2d6"))
        for j in range(4):
            details.append(part(f"Door{i}Panel{j}", (door_x, 0.8 + 1.05 * j, -d / 2 - 0.1), (5.2, 0.12, 0.04),
                                "#9aa0a6"))
    details.append(part("Sign", (x, 5.8, -d / 2 - 0.06), (8.0, 0.9, 0.1), "white", emissive=[0.15, 0.15, 0.15]))
    details.append(part("SignBand", (x, 5.8, -d / 2 - 0.1), (7.4, 0.35, 0.04), "red"))
    details += [part(f"TowerWindow{i}", (tower_x, 4 + 3 * i, tower_z - 2.04), (1.2, 1.4, 0.1), "window")
                for i in range(3)]
    return piece("FireStation", parts + [group("Details", details)])


def quay():
    """One tile: a concrete deck on the north half, water on the south half, a seabed under it."""
    half = TILE / 2
    water_level = -1.2
    parts = [part("Deck", (0, -1.0, half / 2 + OVERLAP / 2), (TILE + 2 * OVERLAP, 2.0, half + OVERLAP), "concrete",
                  collider="box"),
             part("Fender", (0, 0.12, 0.2), (TILE, 0.25, 0.4), "wood", collider="box"),
             part("Water", (0, water_level, -half / 2), (TILE, 1, half), "water", mesh="Plane", layer="Water"),
             # A car that goes over the edge comes to rest a metre under the surface.
             part("Seabed", (0, -3.6, -half / 2), (TILE + 2 * OVERLAP, 2.8, half), "seabed", collider="box"),
             part("QuayWall", (0, -2.5, -0.05), (TILE, 4.0, 0.1), "#7f8c8d")]
    for i, x in enumerate((-7, 0, 7)):
        parts.append(part(f"Bollard{i}", (x, 0.4, 1.0), (0.45, 0.8, 0.45), "metal", mesh="Cylinder", collider="box"))
    return piece("Quay", parts)


def container(name, x, y, z, colour, heading=0):
    c = part(name, (x, y + 1.3, z), (6.1, 2.6, 2.44), colour, collider="box", euler=(0, heading, 0) if heading else None)
    return c


def container_yard():
    """One tile of yard: a concrete slab and stacks of shipping containers, lanes between them."""
    boxes = [container("ContainerA", -6.5, 0, 6.5, "#c0392b"), container("ContainerB", -6.5, 2.6, 6.5, "#2e86de"),
             container("ContainerC", 0.5, 0, 6.5, "#27ae60"), container("ContainerD", -6.5, 0, -6.5, "#f39c12"),
             container("ContainerE", 0.5, 0, -6.5, "#8e44ad"), container("ContainerF", 0.5, 2.6, -6.5, "#c0392b"),
             container("ContainerG", 7.5, 0, 2.0, "#2e86de", heading=90)]
    ribs = []
    for b in boxes:
        x, y, z = b["position"]
        along_z = "euler" in b
        ribs.append(part(b["name"] + "Doors", (x + (0 if along_z else 3.07), y, z + (3.07 if along_z else 0)),
                         (2.3 if along_z else 0.04, 2.4, 0.04 if along_z else 2.3), "dark"))
    yard = part("Yard", (0, -SLAB / 2, 0), (TILE + 2 * OVERLAP, SLAB, TILE + 2 * OVERLAP), "concrete", collider="box")
    return piece("ContainerYard", [yard, group("Containers", boxes), group("Doors", ribs)])


# --- props ------------------------------------------------------------------------------------

def tree():
    return piece("Tree", [part("Trunk", (0, 1.2, 0), (0.4, 2.4, 0.4), "trunk", mesh="Cylinder"),
                          part("Crown", (0, 3.3, 0), (2.8, 2.6, 2.8), "leaves", mesh="Sphere"),
                          part("CrownTop", (0, 4.6, 0), (1.8, 1.6, 1.8), "#4f9a60", mesh="Sphere")],
                 components=[{"type": "CapsuleCollider", "radius": 0.3, "height": 4.0, "center": [0, 2, 0]}])


def lamp_post():
    return piece("LampPost", [part("Pole", (0, 2.5, 0), (0.18, 5.0, 0.18), "metal", mesh="Cylinder"),
                              part("Arm", (0, 4.95, 0.6), (0.12, 0.12, 1.3), "metal"),
                              part("Lamp", (0, 4.85, 1.2), (0.5, 0.15, 0.35), "lamp", emissive=[0.9, 0.85, 0.6])],
                 components=[{"type": "BoxCollider", "size": [0.3, 5.0, 0.3], "center": [0, 2.5, 0]}])


def barrier():
    """A 2 m road barrier; a car pushes it aside."""
    parts = [part("Board", (0, 0.65, 0), (2.0, 0.3, 0.12), "red")]
    parts += [part(f"Stripe{i}", (-0.6 + 0.6 * i, 0.65, -0.07), (0.3, 0.3, 0.02), "white") for i in range(3)]
    parts += [part(f"Leg{i}", (x, 0.3, 0), (0.08, 0.6, 0.6), "metal") for i, x in enumerate((-0.8, 0.8))]
    return piece("Barrier", parts, components=[{"type": "Rigidbody", "mass": 40},
                                               {"type": "BoxCollider", "size": [2.0, 0.8, 0.6],
                                                "center": [0, 0.4, 0]}])


def traffic_cone():
    return piece("TrafficCone", [part("Base", (0, 0.02, 0), (0.45, 0.04, 0.45), "orange"),
                                 part("Body", (0, 0.37, 0), (0.38, 0.7, 0.38), "orange", mesh="Cone"),
                                 part("Band", (0, 0.4, 0), (0.24, 0.1, 0.24), "white", mesh="Cylinder")],
                 components=[{"type": "Rigidbody", "mass": 3},
                             {"type": "BoxCollider", "size": [0.4, 0.72, 0.4], "center": [0, 0.36, 0]}])


def fence():
    """A 4 m section of fence along x; sections join end to end."""
    parts = [part(f"Post{i}", (-2 + 2 * i, 0.6, 0), (0.12, 1.2, 0.12), "wood") for i in range(3)]
    parts += [part(f"Rail{i}", (0, 0.4 + 0.5 * i, 0), (4.0, 0.12, 0.06), "wood") for i in range(2)]
    return piece("Fence", parts, components=[{"type": "BoxCollider", "size": [4.0, 1.2, 0.15], "center": [0, 0.6, 0]}])


def crate():
    parts = [part("Box", (0, 0.6, 0), (1.2, 1.2, 1.2), "crate"),
             part("BandSouth", (0, 0.6, -0.61), (1.2, 0.18, 0.02), "#7d5427"),
             part("BandNorth", (0, 0.6, 0.61), (1.2, 0.18, 0.02), "#7d5427"),
             part("BandWest", (-0.61, 0.6, 0), (0.02, 0.18, 1.2), "#7d5427"),
             part("BandEast", (0.61, 0.6, 0), (0.02, 0.18, 1.2), "#7d5427")]
    return piece("Crate", parts, components=[{"type": "Rigidbody", "mass": 25},
                                             {"type": "BoxCollider", "size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0]}])


# --- writing ----------------------------------------------------------------------------------

def dumps(value, indent=0):
    """JSON with lists of numbers on one line, as the other templates are written."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value)


PIECES = [road_straight, road_curve, road_crossing, road_t, pavement_tile,
          lambda: building("BuildingSmall", 8, 8, 9.5, "#d8d2c4"),
          lambda: building("BuildingMedium", 12, 10, 15.5, "#b5654a"),
          lambda: building("BuildingTall", 10, 10, 30.5, "#8fa3b8"),
          lambda: building("BuildingLong", 18, 10, 12.5, "#c9b79c"),
          garage, fire_station, quay, container_yard,
          tree, lamp_post, barrier, traffic_cone, fence, crate]


def main():
    os.makedirs(OUT, exist_ok=True)
    for make in PIECES:
        p = make()
        with open(os.path.join(OUT, p["name"] + ".json"), "w") as f:
            f.write(dumps(p) + "\n")
        print("templates/city/" + p["name"] + ".json")


if __name__ == "__main__":
    main()
