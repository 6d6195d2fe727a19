#!/usr/bin/env python3
"""The balancing report: turns the JSON-lines trace of `bunhouse --bot --report DIR` into plots
and a Markdown page beside them in DIR.

    python3 tools/balance_report.py DIR

Writes DIR/cash.png (cash over each level's minutes), DIR/served.png (guests served), and
DIR/milestones.png (the first coin, each unlock and upgrade, and the completion, in minutes from
the level's start button), and DIR/report.md, which links them and lists the same times.
Needs matplotlib (Debian's python3-matplotlib; `scripts/install-deps report`).
"""
import json
import os
import sys


def read_trace(path):
    samples, records = {}, []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, start=1):
            line = line.strip()
            if not line:
                continue
            try:
                d = json.loads(line)
            except ValueError as e:
                raise SystemExit("%s:%d: not JSON (%s)" % (path, n, e))
            if "record" in d:
                records.append(d["record"])
            elif "time" in d and d.get("level"):
                samples.setdefault(d["level"], []).append(d)
    return samples, records


def minutes(s):
    return None if s is None else s / 60.0


def main(argv):
    if len(argv) != 2:
        raise SystemExit("usage: balance_report.py DIR (the folder of bunhouse --bot --report)")
    folder = argv[1]
    trace = os.path.join(folder, "trace.jsonl")
    if not os.path.exists(trace):
        raise SystemExit("%s: no trace; run bunhouse --bot --report %s first" % (trace, folder))
    samples, records = read_trace(trace)
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        raise SystemExit("balance_report: matplotlib is missing (scripts/install-deps report)")

    def per_level(key, ylabel, title, name):
        fig, ax = plt.subplots(figsize=(8, 4.5))
        for level in sorted(samples):
            rows = [r for r in samples[level] if r.get("sinceStart", 0) > 0]
            if rows:
                ax.plot([r["sinceStart"] / 60 for r in rows], [r[key] for r in rows],
                        label="level %d" % level)
        ax.set_xlabel("minutes since the start button")
        ax.set_ylabel(ylabel)
        ax.set_title(title)
        ax.grid(alpha=0.3)
        ax.legend()
        fig.tight_layout()
        fig.savefig(os.path.join(folder, name), dpi=100)
        plt.close(fig)

    per_level("cash", "cash", "Cash over time", "cash.png")
    per_level("served", "guests served", "Guests served over time", "served.png")

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for r in records:
        y = r["level"]
        done = minutes(r.get("seconds"))
        if done is not None:
            ax.barh(y, done, color="#dde7f5", edgecolor="#3a7bd5", height=0.6)
            ax.text(done + 0.1, y, "%.1f min" % done, va="center", fontsize=8)
        if r.get("firstCoin") is not None:
            ax.plot(minutes(r["firstCoin"]), y, "o", color="#f2b705")
        for u in r.get("unlocks", []):
            ax.plot(minutes(u["at"]), y, "^", color="#2e8b57")
        for u in r.get("upgrades", []):
            ax.plot(minutes(u["at"]), y, "s", color="#f28b30", markersize=4)
    ax.plot([], [], "o", color="#f2b705", label="first coin")
    ax.plot([], [], "^", color="#2e8b57", label="unlock")
    ax.plot([], [], "s", color="#f28b30", label="upgrade")
    ax.axvspan(8, 20, color="#2e8b57", alpha=0.06, label="8 to 20 minutes")
    ax.set_yticks([r["level"] for r in records])
    ax.set_yticklabels(["level %d" % r["level"] for r in records])
    ax.invert_yaxis()
    ax.set_xlabel("minutes since the start button")
    ax.set_title("Milestones per level")
    ax.legend(loc="lower right", fontsize=8)
    ax.grid(axis="x", alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "milestones.png"), dpi=100)
    plt.close(fig)

    lines = ["# Balancing report", "",
             "The autoplay bot's run (`bunhouse --bot --report`), level by level: minutes from "
             "the level's start button.", "",
             "| level | completed | first coin | guests served | earned | spent | unlocks (minute) "
             "| upgrades (minute) |", "|---|---|---|---|---|---|---|---|"]
    for r in records:
        def t(s):
            return "-" if s is None else "%.1f" % (s / 60)
        unl = ", ".join("%s %s" % (u["what"], t(u["at"])) for u in r.get("unlocks", []))
        upg = ", ".join("%s %s" % (u["what"], t(u["at"])) for u in r.get("upgrades", []))
        lines.append("| %d | %s | %s | %d | %d | %d | %s | %s |" % (
            r["level"], t(r.get("seconds")), t(r.get("firstCoin")), r.get("served", 0),
            r.get("earned", 0), r.get("spent", 0), unl or "-", upg or "-"))
    lines += ["", "![Cash over time](cash.png)", "", "![Guests served over time](served.png)", "",
              "![Milestones per level](milestones.png)", ""]
    with open(os.path.join(folder, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("balance_report: %s" % os.path.join(folder, "report.md"))


if __name__ == "__main__":
    main(sys.argv)
