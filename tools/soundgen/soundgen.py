#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into art/sounds/ as mono Ogg Vorbis files.

Everything is made from sine waves, filtered noise and envelopes, with a fixed random seed, so the
same command always writes the same files:

    python3 tools/soundgen/soundgen.py art/sounds

Afterwards it prints each file's peak and loudness, and the levels at its two ends (which must be
silent, or the start and end of a playback click). Each sound is written as 16-bit WAV and
encoded by `oggenc` (vorbis-tools) with a fixed stream serial, so the Ogg files are the same too.
"""

import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PEAK_DBFS = -3.0
OGG_QUALITY = 4  # about 80 kbit/s mono: no audible loss on these tones, a tenth of the WAV
TWO_PI = 2.0 * math.pi


def buffer(seconds):
    return array.array("d", bytes(8 * int(seconds * RATE)))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def add(dst, src, at_seconds, gain=1.0):
    """Mixes src into dst from a time; whatever runs past the end is dropped."""
    start = int(at_seconds * RATE)
    n = min(len(src), len(dst) - start)
    for i in range(max(0, n)):
        dst[start + i] += src[i] * gain


def add_wrapped(dst, src, at_seconds, gain=1.0):
    """Mixes src into a loop: what runs past the end comes back at the start, so echoes and
    decays carry over the loop point instead of stopping dead."""
    start = int(at_seconds * RATE)
    length = len(dst)
    for i in range(len(src)):
        dst[(start + i) % length] += src[i] * gain


def tone(freq, seconds, partials, attack=0.002, phase_jitter=None):
    """A struck tone: partials are (frequency ratio, amplitude, decay time constant in s)."""
    out = buffer(seconds)
    n = len(out)
    attack_n = max(1, int(attack * RATE))
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        w = TWO_PI * f / RATE
        decay = math.exp(-1.0 / (tau * RATE))
        phase = phase_jitter.random() * TWO_PI if phase_jitter else 0.0
        env = amp
        for i in range(n):
            out[i] += math.sin(w * i + phase) * env
            env *= decay
    for i in range(min(attack_n, n)):
        out[i] *= i / attack_n
    return out


def marimba(freq, seconds=1.6):
    # A marimba bar rings at about 1, 4 and 10 times its fundamental, the overtones dying first.
    return tone(freq, seconds, [(1.0, 1.0, 0.42), (3.93, 0.28, 0.09), (9.2, 0.07, 0.025)], attack=0.003)


def bell(freq, seconds, brightness=1.0):
    return tone(freq, seconds, [(1.0, 1.0, 0.35), (2.0, 0.45 * brightness, 0.2), (3.01, 0.22 * brightness, 0.12),
                                (4.17, 0.1 * brightness, 0.07)], attack=0.002)


def pad_note(freq, seconds, attack, release):
    """A soft sustained voice: two slightly detuned mellow tones, faded in and out."""
    out = buffer(seconds)
    n = len(out)
    for detune in (0.9985, 1.0015):
        for ratio, amp in ((1.0, 1.0), (2.0, 0.22), (3.0, 0.06)):
            w = TWO_PI * freq * detune * ratio / RATE
            for i in range(n):
                out[i] += math.sin(w * i) * amp
    a_n, r_n = int(attack * RATE), int(release * RATE)
    for i in range(n):
        env = 1.0
        if i < a_n:
            env = 0.5 - 0.5 * math.cos(math.pi * i / a_n)
        if i > n - r_n:
            env *= 0.5 - 0.5 * math.cos(math.pi * (n - i) / r_n)
        out[i] *= env
    return out


def noise(seconds, rng):
    out = buffer(seconds)
    for i in range(len(out)):
        out[i] = rng.uniform(-1.0, 1.0)
    return out


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    for i in range(len(samples)):
        y += a * (samples[i] - y)
        samples[i] = y
    return samples


def bandpass_sweep(samples, centre_at, q):
    """Chamberlin state-variable band-pass whose centre follows centre_at(t)."""
    low = band = 0.0
    damp = 1.0 / q
    for i in range(len(samples)):
        f = 2.0 * math.sin(math.pi * min(centre_at(i / RATE), RATE / 6) / RATE)
        high = samples[i] - low - damp * band
        band += f * high
        low += f * band
        samples[i] = band
    return samples


def remove_dc(samples):
    """A gentle high-pass at ~20 Hz, so nothing is left sitting off the centre line."""
    r = 1.0 - TWO_PI * 20.0 / RATE
    x_prev = y = 0.0
    for i in range(len(samples)):
        x = samples[i]
        y = x - x_prev + r * y
        x_prev = x
        samples[i] = y
    return samples


def envelope(samples, points):
    """Scales by a piecewise-linear envelope of (time, gain) points."""
    j = 0
    for i in range(len(samples)):
        t = i / RATE
        while j + 1 < len(points) - 1 and t > points[j + 1][0]:
            j += 1
        (t0, g0), (t1, g1) = points[j], points[min(j + 1, len(points) - 1)]
        g = g1 if t1 <= t0 else g0 + (g1 - g0) * min(1.0, max(0.0, (t - t0) / (t1 - t0)))
        samples[i] *= g
    return samples


def fade_edges(samples, fade_in=0.002, fade_out=0.01):
    n = len(samples)
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(a, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return samples


def normalise(samples, peak_dbfs=PEAK_DBFS):
    peak = max(abs(s) for s in samples) or 1.0
    gain = 10.0 ** (peak_dbfs / 20.0) / peak
    for i in range(len(samples)):
        samples[i] *= gain
    return samples


def finish(samples, fade_in=0.002, fade_out=0.01, peak_dbfs=PEAK_DBFS):
    return normalise(fade_edges(remove_dc(samples), fade_in, fade_out), peak_dbfs)


# --- the main-menu song --------------------------------------------------------------------------

BPM = 80
BEAT = 60.0 / BPM
BARS = 8
SONG_SECONDS = BARS * 4 * BEAT  # 24 s

# F major: | F | Dm | Bb | C | F | Dm | Bb C | F |, as (bar, beat, beats, chord notes, bass note)
CHORDS = [
    (0, 0, 4, (65, 69, 72), 41), (1, 0, 4, (62, 65, 69), 38), (2, 0, 4, (58, 62, 65), 34),
    (3, 0, 4, (60, 64, 67), 36), (4, 0, 4, (65, 69, 72), 41), (5, 0, 4, (62, 65, 69), 38),
    (6, 0, 2, (58, 62, 65), 34), (6, 2, 2, (60, 64, 67), 36), (7, 0, 4, (65, 69, 72), 41),
]

# (bar, beat, midi note) of the marimba tune.
MELODY = [
    (0, 0, 69), (0, 1, 72), (0, 2, 77), (0, 3, 76), (0, 3.5, 72),
    (1, 0, 74), (1, 1.5, 72), (1, 2, 69), (1, 3, 65),
    (2, 0, 74), (2, 1, 77), (2, 2, 74), (2, 2.5, 72), (2, 3, 70),
    (3, 0, 72), (3, 1.5, 67), (3, 2, 76), (3, 3, 72),
    (4, 0, 69), (4, 1, 72), (4, 2, 77), (4, 3, 81), (4, 3.5, 79),
    (5, 0, 77), (5, 1.5, 76), (5, 2, 74), (5, 3, 69),
    (6, 0, 70), (6, 0.5, 74), (6, 1, 77), (6, 2, 76), (6, 2.5, 74), (6, 3, 72), (6, 3.5, 76),
    (7, 0, 77), (7, 2, 72), (7, 3, 67),
]


def at(bar, beat):
    return (bar * 4 + beat) * BEAT


def song(rng):
    mix = buffer(SONG_SECONDS)
    marimba_cache = {}
    for bar, beat, note in MELODY:
        if note not in marimba_cache:
            marimba_cache[note] = marimba(midi_hz(note))
        t = at(bar, beat)
        # A human player never strikes twice alike: small changes of time and force.
        gain = 0.55 * rng.uniform(0.85, 1.0) * (1.1 if beat == 0 else 1.0)
        nudge = rng.uniform(-0.006, 0.006)
        add_wrapped(mix, marimba_cache[note], t + nudge, gain)
        # A soft dotted-eighth echo, as if played in a wooden room.
        add_wrapped(mix, marimba_cache[note], t + nudge + 0.75 * BEAT, gain * 0.22)
        add_wrapped(mix, marimba_cache[note], t + nudge + 1.5 * BEAT, gain * 0.08)
    for bar, beat, beats, notes, bass in CHORDS:
        start = at(bar, beat) - 0.1
        # Chords overlap into the next one, but the last dies away before the loop point.
        length = min(beats * BEAT + 0.6, SONG_SECONDS - 0.05 - start)
        for note in notes:
            add_wrapped(mix, pad_note(midi_hz(note), length, attack=0.5, release=0.8), start, 0.07)
        pluck = tone(midi_hz(bass), 2.0, [(1.0, 1.0, 0.55), (2.0, 0.3, 0.2), (3.0, 0.1, 0.08)], attack=0.006)
        for b in range(0, beats, 2):
            add_wrapped(mix, pluck, at(bar, beat + b), 0.30)
    # A faint shaker on the off-beats keeps it moving.
    shake = lowpass(envelope(noise(0.06, rng), [(0, 0), (0.004, 1), (0.06, 0)]), 7000)
    for step in range(BARS * 8):
        if step % 2:
            add_wrapped(mix, shake, step * BEAT / 2 + rng.uniform(-0.004, 0.004), 0.035)
    # The loop restarts after a short gap, so both ends fade to silence over a few milliseconds.
    return finish(mix, fade_in=0.004, fade_out=0.03)


# --- the effects ---------------------------------------------------------------------------------

def good_answer(rng):
    """A bright rising chime: the answer was right."""
    out = buffer(1.4)
    for k, note in enumerate((84, 88, 91, 96)):
        add(out, bell(midi_hz(note), 1.25, brightness=0.8), k * 0.045, 0.7 if k < 3 else 0.9)
    sparkle = bandpass_sweep(noise(0.3, rng), lambda t: 6000 + 3000 * t, 6)
    add(out, envelope(sparkle, [(0, 0), (0.02, 1), (0.3, 0)]), 0.12, 0.15)
    return finish(out)


def lost_star(rng):
    """A falling, slightly wobbly tone: a star chance is gone."""
    seconds = 0.7
    out = buffer(seconds)
    phase = 0.0
    for i in range(len(out)):
        t = i / RATE
        f = 220.0 + 440.0 * math.exp(-t / 0.18) + 12.0 * math.sin(TWO_PI * 9.0 * t)
        phase += TWO_PI * f / RATE
        # A rounded triangle-ish voice: fundamental plus a little of the odd harmonics.
        out[i] = math.sin(phase) + 0.18 * math.sin(3 * phase) + 0.06 * math.sin(5 * phase)
    envelope(out, [(0, 0), (0.01, 1), (0.35, 0.7), (seconds, 0)])
    thud = lowpass(envelope(noise(0.08, rng), [(0, 1), (0.08, 0)]), 300)
    add(out, thud, 0.0, 0.8)
    # A long, dense tone: a lower peak keeps it as loud to the ear as the brief effects.
    return finish(out, peak_dbfs=-6.0)


def starting_block(rng):
    """Three short beeps and a higher, longer one: 3, 2, 1, go."""
    out = buffer(3.2)
    step = 2.6 / 3
    for k in range(3):
        beep = tone(midi_hz(76), 0.16, [(1.0, 1.0, 1.0), (3.0, 0.12, 0.5)], attack=0.004)
        add(out, envelope(beep, [(0, 1), (0.12, 1), (0.16, 0)]), k * step)
    go = tone(midi_hz(88), 0.55, [(1.0, 1.0, 1.0), (2.0, 0.2, 0.4), (3.0, 0.1, 0.3)], attack=0.004)
    add(out, envelope(go, [(0, 1), (0.35, 0.9), (0.55, 0)]), 2.6, 1.1)
    return finish(out)


def you_fail(rng):
    """A sad muted trumpet going down in four steps, the last one wobbling."""
    notes = [(67, 0.0, 0.42), (66, 0.45, 0.42), (65, 0.9, 0.42), (64, 1.35, 1.1)]
    out = buffer(2.6)
    for note, start, length in notes:
        voice = buffer(length)
        phase = 0.0
        last = note == 64
        for i in range(len(voice)):
            t = i / RATE
            vibrato = (0.012 * min(1.0, t / 0.3) * math.sin(TWO_PI * 5.5 * t)) if last else 0.0
            phase += TWO_PI * midi_hz(note) * (1.0 + vibrato) / RATE
            # A brassy tone whose brightness opens and closes like a plunger mute.
            wah = 0.5 + 0.5 * math.sin(math.pi * min(1.0, t / length))
            voice[i] = sum(math.sin(h * phase) * (wah ** (h - 1)) / h for h in range(1, 7))
        envelope(voice, [(0, 0), (0.03, 1), (length * 0.8, 0.8), (length, 0)])
        add(out, lowpass(voice, 2500), start)
    return finish(out, peak_dbfs=-6.0)


def applause(rng):
    """A crowd clapping: many short bursts of filtered noise, swelling in and dying away."""
    seconds = 3.0
    out = buffer(seconds)
    claps = []
    for _ in range(14):
        centre = rng.uniform(900, 2600)
        clap = bandpass_sweep(noise(0.04, rng), lambda t, c=centre: c, 1.6)
        claps.append(envelope(clap, [(0, 0), (0.001, 1), (0.012, 0.35), (0.04, 0)]))
    for _ in range(36):
        t = rng.uniform(0.0, 0.25)
        rate = rng.uniform(3.5, 6.0)
        while t < seconds - 0.05:
            add(out, claps[rng.randrange(len(claps))], t, rng.uniform(0.4, 1.0))
            t += 1.0 / rate * rng.uniform(0.8, 1.2)
    bed = lowpass(noise(seconds, rng), 3000)
    add(out, bed, 0.0, 0.08)
    envelope(out, [(0, 0), (0.3, 1), (1.4, 1), (seconds, 0)])
    return finish(out)


def woosh_open(rng):
    """Air swept up and back down, for a panel sliding in."""
    seconds = 0.5

    def centre(t):
        x = t / seconds
        return 250 + 3200 * math.sin(math.pi * x) ** 2 * (1.0 - 0.5 * x)

    out = bandpass_sweep(noise(seconds, rng), centre, 2.2)
    envelope(out, [(0, 0), (0.18, 1), (0.3, 0.8), (seconds, 0)])
    return finish(out, fade_out=0.02)


def click_standard(rng):
    """A short wooden tick."""
    out = tone(1850.0, 0.06, [(1.0, 1.0, 0.006), (2.7, 0.4, 0.003)], attack=0.0005)
    body = tone(420.0, 0.06, [(1.0, 0.5, 0.012)], attack=0.0005)
    add(out, body, 0.0)
    transient = lowpass(envelope(noise(0.004, rng), [(0, 1), (0.004, 0)]), 6000)
    add(out, transient, 0.0, 0.5)
    return finish(out, fade_in=0.0005, fade_out=0.005)


def iap_purchased(rng):
    """A bright fanfare of four rising notes ending on a ringing chord: the purchase went through."""
    out = buffer(1.6)
    for k, note in enumerate((72, 76, 79)):
        add(out, bell(midi_hz(note), 0.5), k * 0.09, 0.6)
    for note in (84, 88, 91):
        add(out, bell(midi_hz(note), 1.3, brightness=0.7), 0.27, 0.45)
    sparkle = bandpass_sweep(noise(0.6, rng), lambda t: 7000 + 2000 * math.sin(TWO_PI * 3 * t), 8)
    add(out, envelope(sparkle, [(0, 0), (0.05, 1), (0.6, 0)]), 0.3, 0.12)
    return finish(out)


def cash_machine(rng):
    """Ka-ching: the drawer's clack, then the bell, then a few coins settling."""
    out = buffer(1.5)
    for t, cutoff in ((0.0, 1800), (0.07, 2600)):
        clack = lowpass(envelope(noise(0.05, rng), [(0, 1), (0.005, 0.6), (0.05, 0)]), cutoff)
        add(out, clack, t, 0.9)
    ching = tone(2093.0, 1.3, [(1.0, 1.0, 0.45), (2.76, 0.5, 0.25), (5.40, 0.25, 0.12), (8.93, 0.1, 0.06)],
                 attack=0.001)
    add(out, ching, 0.14, 0.9)
    add(out, tone(2637.0, 1.1, [(1.0, 0.6, 0.35), (2.76, 0.2, 0.2)], attack=0.001), 0.2, 0.7)
    for _ in range(7):
        coin = tone(rng.uniform(4500, 7500), 0.08, [(1.0, 1.0, 0.015), (1.5, 0.5, 0.01)], attack=0.0005)
        add(out, coin, rng.uniform(0.25, 0.7), rng.uniform(0.1, 0.25))
    return finish(out, fade_out=0.03)


SOUNDS = {
    "Song_main_menu": song,
    "Sound_combi_hand_detected": good_answer,
    "Sound_loose_star": lost_star,
    "Sound_starting_block": starting_block,
    "Sound_youFail": you_fail,
    "Sound_applause": applause,
    "Sound_woosh_open": woosh_open,
    "Sound_click_standard": click_standard,
    "Sound_iap_purchased": iap_purchased,
    "Sound_cash_machine": cash_machine,
}


def write_wav(path, samples):
    ints = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    if sys.byteorder != "little":
        ints.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(ints.tobytes())


def write_ogg(path, samples, serial):
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "sound.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "--quiet", "--quality", str(OGG_QUALITY), "--serial", str(serial),
                        "--output", path, wav], check=True)


def dbfs(x):
    return 20.0 * math.log10(x) if x > 0 else -math.inf


def report(name, samples):
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    # How loud the sound still is just before its final fade: high means the tail is cut short.
    tail = samples[-int(0.08 * RATE):-int(0.03 * RATE)]
    tail_peak = max(abs(s) for s in tail)
    print(f"{name:28s} {len(samples) / RATE:6.2f} s  peak {dbfs(peak):6.2f} dBFS  rms {dbfs(rms):6.1f} dBFS"
          f"  tail {dbfs(tail_peak):7.1f} dBFS  first/last {samples[0]:+.4f}/{samples[-1]:+.4f}")


def main(argv):
    if len(argv) < 2:
        print("usage: soundgen.py OUTPUT_DIR [NAME...]", file=sys.stderr)
        return 2
    out_dir = argv[1]
    names = argv[2:] or list(SOUNDS)
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        rng = random.Random(f"vimble-{name}")
        samples = SOUNDS[name](rng)
        write_ogg(os.path.join(out_dir, name + ".ogg"), samples, list(SOUNDS).index(name) + 1)
        report(name, samples)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
