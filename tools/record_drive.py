#!/usr/bin/env python3
"""Records a level's drive as an input timeline of W/A/S/D presses, the way a careful player would
drive it: every STEP seconds it plays the timeline so far headless, reads the player's car from the
state dump and decides the keys for the next step (steer towards a point ahead on the route, keep
the route's speed, brake for a car standing in the lane). The result is an ordinary timeline of
key events; the game knows nothing of this tool.

    python3 tools/record_drive.py --game build/release/app/missiondrive --scene Level-8 \
        --prefix opening.timeline --route route.json --start 20 --out drive.timeline

route.json: {"points": [[x, z, speed], ...], "targets": [[x, z], ...]}; the drive ends at the last
point (or when --until seconds are reached), and the timeline gets a "quit" WAIT seconds later.
A target 15 to 32 m straight ahead (within 1.4 m of the car's line) gets one tap of L (a missile)."""
import argparse
import json
import math
import os
import subprocess
import tempfile

STEP = 0.2


def walk(objs):
    for o in objs:
        yield o
        yield from walk(o.get("children", []))


def car_state(dump, car):
    me, others = None, []
    for o in walk(dump["objects"]):
        if o["path"] == car:
            me = o
        elif o["path"].endswith("(Clone)/Car") or "Police" in o["name"]:
            others.append(o["position"])
    body = next(c for c in me["components"] if c["type"] == "Rigidbody")
    return me["position"], me["euler"][1], body["velocity"], others, dump


def panel_shown(dump, name):
    return any(o["path"] == f"HUD/{name}" and o["activeInHierarchy"] for o in walk(dump["objects"]))


def run(game, scene, seed, events, until, workdir):
    tl = os.path.join(workdir, "t.timeline")
    with open(tl, "w") as f:
        f.write("\n".join(events) + "\n")
    out = os.path.join(workdir, "d.json")
    subprocess.run([game, "--headless", "--scene", scene, "--seed", str(seed), "--input", tl, "--seconds",
                    f"{until:.3f}", "--dump", out, "--data-dir", os.path.join(workdir, "data")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return json.load(f)


def target_on_route(points, pos, progress, look):
    """Index of the segment the car is on (never going back) and the point `look` metres ahead."""
    best = progress
    while best + 1 < len(points) - 1:
        ax, az, _ = points[best + 1]
        sx, sz = points[best + 1][0] - points[best][0], points[best + 1][1] - points[best][1]
        # Past the end of this segment: move on.
        if (pos[0] - ax) * sx + (pos[2] - az) * sz > 0:
            best += 1
        else:
            break
    # Walk `look` metres from the car's projection along the route.
    ax, az, _ = points[best]
    bx, bz, _ = points[min(best + 1, len(points) - 1)]
    seg = math.hypot(bx - ax, bz - az) or 1
    t = max(0.0, min(1.0, ((pos[0] - ax) * (bx - ax) + (pos[2] - az) * (bz - az)) / (seg * seg)))
    left = look
    x, z = ax + (bx - ax) * t, az + (bz - az) * t
    i = best
    while True:
        nx, nz, _ = points[min(i + 1, len(points) - 1)]
        d = math.hypot(nx - x, nz - z)
        if d >= left or i + 1 >= len(points) - 1:
            if d > 0:
                k = min(1.0, left / d)
                x, z = x + (nx - x) * k, z + (nz - z) * k
            break
        left -= d
        x, z = nx, nz
        i += 1
    return best, (x, z), braking_speed(points, best, pos)


def braking_speed(points, best, pos, decel=5.0, horizon=120):
    """The speed to keep now so that every point ahead is reached no faster than its own speed,
    braking at `decel` m/s2."""
    want = points[min(best + 1, len(points) - 1)][2]
    px, pz = pos[0], pos[2]
    dist = 0.0
    for i in range(best + 1, len(points)):
        x, z, v = points[i]
        dist += math.hypot(x - px, z - pz)
        px, pz = x, z
        if dist > horizon:
            break
        want = min(want, math.sqrt(v * v + 2 * decel * dist))
    return want


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--scene", required=True)
    ap.add_argument("--seed", default=1)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--route", required=True)
    ap.add_argument("--start", type=float, required=True)
    ap.add_argument("--until", type=float, default=200)
    ap.add_argument("--wait", type=float, default=6)
    ap.add_argument("--car", default="PlayerCar")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    route = json.load(open(a.route))
    points = route["points"]
    targets = [tuple(f) for f in route.get("targets", [])]
    events = [line.rstrip("\n") for line in open(a.prefix) if line.strip()]
    held = set()
    prev_yaw = None
    progress = 0
    t = a.start
    with tempfile.TemporaryDirectory() as work:
        while t < a.until:
            dump = run(a.game, a.scene, a.seed, events, t, work)
            pos, yaw, vel, others, _ = car_state(dump, a.car)
            if panel_shown(dump, "Level_Complete") or panel_shown(dump, "Level_Fail"):
                break
            speed = math.hypot(vel[0], vel[2])
            progress, aim, want = target_on_route(points, pos, progress, max(7.0, speed * 0.7))
            if progress >= len(points) - 2 and math.hypot(points[-1][0] - pos[0], points[-1][1] - pos[2]) < 4:
                break
            err = math.degrees(math.atan2(aim[0] - pos[0], aim[1] - pos[2])) - yaw
            err = (err + 180) % 360 - 180
            # Where the heading will be by the time a key takes hold: damps the weaving.
            turning = ((yaw - prev_yaw + 180) % 360 - 180) / STEP if prev_yaw is not None else 0
            prev_yaw = yaw
            err -= turning * 0.3
            fwd = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
            blocked = False
            for o in others:
                dx, dz = o[0] - pos[0], o[2] - pos[2]
                ahead = dx * fwd[0] + dz * fwd[1]
                side = dx * fwd[1] - dz * fwd[0]
                if 0 < ahead < 7 + speed * 0.9 and abs(side) < 2.4:
                    blocked = True
            want_keys = set()
            if err > 3:
                want_keys.add("D")
            elif err < -3:
                want_keys.add("A")
            if blocked or speed > want + 1.5:
                want_keys.add("S")
            elif speed < want - 0.5:
                want_keys.add("W")
            for f in list(targets):
                dx, dz = f[0] - pos[0], f[1] - pos[2]
                if 15 < dx * fwd[0] + dz * fwd[1] < 32 and abs(dx * fwd[1] - dz * fwd[0]) < 1.4:
                    targets.remove(f)
                    events += [f"{t:.2f} key down L", f"{t + 0.01:.2f} key up L"]
            for k in sorted(held - want_keys):
                events.append(f"{t:.2f} key up {k}")
            for k in sorted(want_keys - held):
                events.append(f"{t:.2f} key down {k}")
            held = want_keys
            t = round(t + STEP, 3)
        for k in sorted(held):
            events.append(f"{t:.2f} key up {k}")
        events.append(f"{t + a.wait:.2f} quit")
    with open(a.out, "w") as f:
        f.write("\n".join(events) + "\n")
    print(f"drive ends at {t:.2f} s")


if __name__ == "__main__":
    main()
