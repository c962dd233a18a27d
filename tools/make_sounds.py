#!/usr/bin/env python3
"""Synthesises the game's sound clips into content/sounds/ as 16-bit mono WAV files at 22050 Hz.
Every clip is made from sine waves, shaped noise and envelopes with a fixed random seed, so a run
gives the same bytes every time. Loops (engine, squeal, siren, water, fire, rain, wind, theme) join
their end to their start without a click. Run it again after changing a recipe:
    python3 tools/make_sounds.py            # all clips
    python3 tools/make_sounds.py siren      # only the ones named"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "sounds")
TAU = 2 * math.pi


def write_wav(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak if peak > 0.89 else 1.0  # never clip
    data = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def count(seconds):
    return int(round(seconds * RATE))


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, or a list of Hz per sample."""
    y, out = 0.0, []
    for i, v in enumerate(x):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, low)]


def looped(make, seconds, fade=0.08):
    """Makes `seconds` plus a fade's worth, then lays the extra tail over the start, so the
    clip's end runs on into its start."""
    n, f = count(seconds), count(fade)
    x = make(n + f)
    out = x[:n]
    for i in range(f):
        t = i / f
        out[i] = x[i] * t + x[n + i] * (1 - t)
    return out


def envelope(n, attack, decay):
    """Rises over `attack` seconds, then falls exponentially with time constant `decay`."""
    a = max(1, count(attack))
    return [(i / a) if i < a else math.exp(-(i - a) / (decay * RATE)) for i in range(n)]


# ---- the clips -------------------------------------------------------------------------------------

def engine_loop(rng):
    """A four-cylinder idle at 55 Hz firing: harmonics with a pulse on each firing, plus a little
    exhaust noise. Whole cycles in one second, so the loop is seamless; the game changes its pitch."""
    n = count(1.0)
    exhaust = lowpass(noise(n, rng), 400)
    out = []
    for i in range(n):
        t = i / RATE
        tone = sum(math.sin(TAU * 55 * k * t) / k for k in range(1, 9))
        pulse = 0.6 + 0.4 * math.sin(TAU * 110 * t) ** 2
        out.append(0.5 * tone * pulse + 0.5 * exhaust[i] * pulse)
    return out


def tyre_squeal(rng):
    """A screech near 1.9 kHz with a wobble six times a second (analytic phase: whole cycles in
    one second) over hissing noise."""
    n = count(1.0)
    hiss = highpass(noise(n, rng), 2500)
    out = []
    for i in range(n):
        t = i / RATE
        phase = TAU * 1900 * t - (120 / 6) * math.cos(TAU * 6 * t)
        out.append(0.5 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.2 * hiss[i])
    return out


def siren(rng):
    """A wail sweeping 650 to 1300 Hz and back in two seconds; its mean frequency gives whole
    cycles over the loop."""
    n = count(2.0)
    out = []
    for i in range(n):
        t = i / RATE
        phase = TAU * (975 * t - 325 * 2 / TAU * math.cos(TAU * t / 2))
        out.append(0.6 * math.sin(phase) + 0.2 * math.sin(3 * phase) + 0.1 * math.sin(5 * phase))
    return out


def missile_launch(rng):
    """A rocket's whoosh: noise that opens from dull to bright, and a rising tone."""
    n = count(1.6)
    cut = [300 + 3500 * min(1, i / count(0.5)) for i in range(n)]
    roar = lowpass(noise(n, rng), cut)
    env = envelope(n, 0.03, 0.6)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (200 + 500 * t) / RATE
        out.append(env[i] * (1.6 * roar[i] + 0.15 * math.sin(phase)))
    return out


def explosion(rng):
    """A blast: a sharp crack, a low thump falling in pitch and a long dark rumble."""
    n = count(2.6)
    crack = highpass(noise(n, rng), 1500)
    rumble = lowpass(lowpass(noise(n, rng), 180), 180)
    env_crack = envelope(n, 0.002, 0.04)
    env_rumble = envelope(n, 0.01, 0.7)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (30 + 60 * math.exp(-t * 6)) / RATE
        thump = math.sin(phase) * math.exp(-t * 4)
        out.append(0.5 * crack[i] * env_crack[i] + 0.8 * thump + 6 * rumble[i] * env_rumble[i])
    return out


def impact(rng):
    """A car's hit: a dull thud with a short crunch of metal over it."""
    n = count(0.6)
    crunch = lowpass(highpass(noise(n, rng), 700), 4000)
    env_crunch = envelope(n, 0.002, 0.07)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (70 + 50 * math.exp(-t * 20)) / RATE
        ring = math.sin(TAU * 520 * t) * math.exp(-t * 18)
        out.append(math.sin(phase) * math.exp(-t * 9) + 0.8 * crunch[i] * env_crunch[i] + 0.15 * ring)
    return out


def water_spray(rng):
    """A hose's jet: bright, steady noise with a slight flutter."""
    def make(n):
        spray = lowpass(highpass(noise(n, rng), 900), 6000)
        return [v * (0.85 + 0.15 * math.sin(TAU * 7 * i / RATE)) for i, v in enumerate(spray)]
    return looped(make, 2.0)


def fire_crackle(rng):
    """A fire: a soft roar with pops and crackles at random moments."""
    def make(n):
        roar = lowpass(noise(n, rng), 250)
        out = [2.5 * v for v in roar]
        i = 0
        while i < n:
            i += int(rng.expovariate(14) * RATE) + 1
            length = rng.randint(40, 300)
            loud = rng.uniform(0.2, 0.9)
            for k in range(min(length, n - i)):
                out[i + k] += loud * rng.uniform(-1, 1) * math.exp(-k / (length / 4))
        return out
    return looped(make, 3.0)


def rain(rng):
    """Steady rain: a wash of mid noise and many small drops."""
    def make(n):
        wash = lowpass(highpass(noise(n, rng), 400), 5000)
        out = [0.5 * v for v in wash]
        for _ in range(int(n / RATE * 90)):
            at = rng.randrange(n)
            loud = rng.uniform(0.05, 0.3)
            for k in range(min(60, n - at)):
                out[at + k] += loud * math.sin(TAU * 3000 * k / RATE) * math.exp(-k / 12)
        return out
    return looped(make, 3.0)


def wind(rng):
    """Wind: dark noise that swells twice in four seconds, with a faint whistle."""
    def make(n):
        gust = lowpass(lowpass(noise(n, rng), 500), 500)
        out = []
        for i, v in enumerate(gust):
            t = i / RATE
            swell = 0.55 + 0.45 * math.sin(TAU * 0.5 * t) ** 2
            out.append(swell * (5 * v + 0.04 * math.sin(TAU * (620 + 40 * math.sin(TAU * 0.5 * t)) * t)))
        return out
    return looped(make, 4.0)


def ui_click(rng):
    """A short tick for buttons."""
    n = count(0.05)
    return [math.sin(TAU * 1800 * i / RATE) * math.exp(-i / (0.008 * RATE)) for i in range(n)]


def tone(freq, seconds, volume=0.3, bright=0.3):
    """A soft organ note with a quick attack and a gentle release."""
    n = count(seconds)
    a, r = count(0.01), count(min(0.15, seconds / 3))
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1, i / a) * min(1, (n - i) / r)
        out.append(volume * env * (math.sin(TAU * freq * t) + bright * math.sin(TAU * 2 * freq * t)))
    return out


def note(name):
    semis = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = semis[name[0]] + (1 if "#" in name else 0) - (1 if name[1:2] == "b" else 0)
    octave = int(name[-1])
    return 440 * 2 ** ((base + 12 * (octave - 4)) / 12)


def sequence(notes, step):
    out = []
    for n in notes:
        out += tone(note(n), step) if n != "-" else [0.0] * count(step)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def level_complete(rng):
    """A rising major fanfare."""
    melody = sequence(["C5", "E5", "G5"], 0.16) + tone(note("C6"), 0.9, 0.35)
    chord = [0.0] * count(0.48) + mix(tone(note("C4"), 0.9), tone(note("E4"), 0.9), tone(note("G4"), 0.9))
    return mix(melody, chord)


def level_fail(rng):
    """A falling minor phrase."""
    melody = sequence(["G4", "Eb4", "C4"], 0.24) + tone(note("B3"), 0.9, 0.35)
    low = [0.0] * count(0.72) + mix(tone(note("C3"), 0.9), tone(note("G3"), 0.9))
    return mix(melody, low)


def menu_theme(rng):
    """Eight chords of four beats, a bass line and a simple tune at 120 beats a minute, 16 seconds,
    made to loop."""
    beat = 0.5
    chords = [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"], ["G3", "B3", "D4"]] * 2
    bass = ["A2", "E2", "F2", "C3", "C3", "G2", "G2", "D3"] * 4
    tune = ["E5", "-", "C5", "D5", "E5", "G5", "E5", "-", "F5", "-", "E5", "C5", "A4", "-", "C5", "-",
            "G5", "-", "E5", "G5", "C6", "B5", "G5", "-", "D5", "-", "G5", "F5", "D5", "-", "B4", "-"]
    pad = []
    for c in chords:
        pad += mix(*[tone(note(n), beat * 4, 0.12, 0.1) for n in c])
    bass_line = []
    for n in bass:
        bass_line += tone(note(n), beat, 0.3, 0.5)
    melody = []
    for n in tune:
        melody += tone(note(n), beat, 0.22, 0.2) if n != "-" else [0.0] * count(beat)
    return mix(pad, bass_line, melody)


CLIPS = {
    "engine_loop": engine_loop, "tyre_squeal": tyre_squeal, "siren": siren,
    "missile_launch": missile_launch, "explosion": explosion, "impact": impact, "water_spray": water_spray,
    "fire_crackle": fire_crackle, "rain": rain, "wind": wind, "ui_click": ui_click,
    "level_complete": level_complete, "level_fail": level_fail, "menu_theme": menu_theme,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    names = sys.argv[1:] or list(CLIPS)
    for name in names:
        if name not in CLIPS:
            sys.exit(f"make_sounds: no clip named {name}; clips: {', '.join(CLIPS)}")
        # Each clip has its own seed, so remaking one leaves the others as they are.
        samples = CLIPS[name](random.Random(f"missiondrive:{name}"))
        write_wav(name, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
