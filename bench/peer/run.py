#!/usr/bin/env python3
"""Bunhouse against a general engine: CPU time per simulated frame and resident memory.

Runs our whole-game benchmark (bench_game: the largest level, every area bought, helpers at
work, full occupancy, topped up to 40 walking characters and 1,000 running tweens) and the
Godot 3 project beside this script (the same counts of objects, solid colliders, triggers,
walkers and tweens, stepped at a fixed 60 frames per second with rendering off), each twice:
with a short and a long run of frames after the same start. The CPU time per frame is the
difference of the two runs' CPU times (user + system, from the kernel's accounting of the
finished child) over the difference of their frame counts, so start-up, loading and warm-up
cancel out. Resident memory is the peak of the long run.

    bench/peer/run.py BUILD_DIR [--frames N] [--cpu CORE]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def run(cmd, env=None, cpu=None):
    """Runs cmd to its end; returns (stdout, cpu seconds, peak resident KB)."""
    if cpu is not None and shutil.which("taskset"):
        cmd = ["taskset", "-c", str(cpu)] + cmd
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = proc.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("bench-peer: %s failed (exit %d)" % (" ".join(cmd), proc.returncode))
    return out, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def last_json(out, bench):
    for line in reversed(out.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            doc = json.loads(line)
            if doc.get("bench") == bench:
                return doc
    sys.exit("bench-peer: no result line from " + bench)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--frames", type=int, default=6000, help="frames of the long run beyond the short")
    ap.add_argument("--short", type=int, default=600, help="frames of the short run")
    ap.add_argument("--warmup", type=int, default=36000, help="bench_game's warm-up frames")
    ap.add_argument("--walkers", type=int, default=40)
    ap.add_argument("--tweens", type=int, default=1000)
    ap.add_argument("--cpu", type=int, default=None, help="core to pin both to")
    a = ap.parse_args()

    godot = shutil.which("godot3-server")
    if not godot:
        sys.exit("bench-peer: godot3-server is missing (scripts/install-deps bench-peer)")
    ours = os.path.join(a.build, "bench", "bench_game")

    def our_run(frames):
        return run([ours, "--warmup", str(a.warmup), "--frames", str(frames), "--walkers",
                    str(a.walkers), "--tweens", str(a.tweens), "--quiet"], cpu=a.cpu)

    out_s, cpu_s, _ = our_run(a.short)
    out_l, cpu_l, rss_ours = our_run(a.short + a.frames)
    scene = last_json(out_l, "bench_game")
    ours_frame = (cpu_l - cpu_s) / a.frames

    # Godot keeps logs and settings under the user's data folder: give it one of its own.
    scratch = tempfile.mkdtemp(prefix="bh-bench-peer-")
    env = dict(os.environ, XDG_DATA_HOME=scratch, XDG_CONFIG_HOME=scratch, XDG_CACHE_HOME=scratch)
    env.update({
        "BENCH_WARMUP": "0",
        "BENCH_COLLIDERS": str(scene["colliders"]),
        "BENCH_TRIGGERS": str(scene["triggers"]),
        "BENCH_WALKERS": str(a.walkers),
        "BENCH_TWEENS": str(a.tweens),
        "BENCH_OBJECTS": str(scene["objects"]),
    })
    peer_cmd = [godot, "--path", HERE, "--fixed-fps", "60", "--audio-driver", "Dummy"]

    def peer_run(frames):
        e = dict(env, BENCH_FRAMES=str(frames))
        return run(peer_cmd, env=e, cpu=a.cpu)

    _, pcpu_s, _ = peer_run(a.short)
    pout_l, pcpu_l, rss_peer = peer_run(a.short + a.frames)
    shutil.rmtree(scratch, ignore_errors=True)
    peer = last_json(pout_l, "godot3")
    peer_frame = (pcpu_l - pcpu_s) / a.frames

    ratio = peer_frame / ours_frame if ours_frame > 0 else float("inf")
    print("bench-peer: the busiest scene, %d objects, %d colliders, %d triggers, %d walkers, "
          "%d tweens; %d frames at 1/60 s" % (scene["objects"], scene["colliders"],
                                              scene["triggers"], a.walkers, a.tweens, a.frames))
    print("  %-22s %10.1f us CPU a frame   %8.1f MB resident" % ("bunhouse (bench_game)",
                                                                 ours_frame * 1e6, rss_ours / 1024))
    print("  %-22s %10.1f us CPU a frame   %8.1f MB resident   (%d nodes)" % (
        "godot 3 (server)", peer_frame * 1e6, rss_peer / 1024, peer["nodes"]))
    print("  ratio                  %10.1fx less CPU a frame  %6.1fx less memory" % (
        ratio, rss_peer / max(rss_ours, 1)))
    print(json.dumps({"bench": "bench_peer", "ours_cpu_us_per_frame": round(ours_frame * 1e6, 2),
                      "peer_cpu_us_per_frame": round(peer_frame * 1e6, 2),
                      "cpu_ratio": round(ratio, 2), "ours_rss_kb": rss_ours,
                      "peer_rss_kb": rss_peer, "frames": a.frames}))


if __name__ == "__main__":
    main()
