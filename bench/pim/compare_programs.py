#!/usr/bin/env python3
"""Whole programs answering the item's question on the same files.

The files are the benchmarks' two mixes at each size (the generated mix,
nine in ten events plain, and the exported mix, as calendar programs write
them), or the one given with --calendar. The question: which days of
November and December 2008 (or of the month given with --month and the
next) have appointment starts, and what is on the 5th and 6th of the first
(device zone Europe/Berlin). Each program runs as a whole process: today-host with one query on a fresh
device, pim-query over the two months, the plain libical program of this
folder (parses everything, expands every recurrence from its start), and,
where installed, calcurse on its own imported data and khal with a warm
cache. Runs alternate command by command, round by round, so that a ratio
holds while the machine's speed drifts; each ratio is the median of the
ratios within a round. Peak memory is the child's maximum resident set
(getrusage, through run_measured). Then today-host's start-up on an empty
calendar and its warm reload through the item (start_and_reload.py).

  compare_programs.py --bin BUILD/bin [--sizes 1000,10000,100000] [--mixes generated,exported]
                      [--rounds 7] [--work DIR] [--reload-size 10000]
  compare_programs.py --bin BUILD/bin --calendar FILE [--month YYYY-MM] [--rounds 7] [--work DIR]

calcurse takes minutes to import 100,000 events: give --work so that it
imports once, and a later run measures.
"""
import argparse
import datetime
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import start_and_reload  # noqa: E402
from measuring import ZONE, Program, alternate, generated_calendars, measured, ratios, require_tools, work_folder  # noqa: E402


def khal_config(work, vdir):
    path = os.path.join(work, "khal.conf")
    with open(path, "w") as out:
        out.write(f"""[calendars]
[[bench]]
path = {vdir}
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = {ZONE}
default_timezone = {ZONE}
[sqlite]
path = {work}/khal.db
""")
    return path


def months_of(text):
    """The first day of the month YYYY-MM, of the month after it and of the one after that."""
    year, month = (int(part) for part in text.split("-"))
    firsts = []
    for step in range(3):
        index = year * 12 + month - 1 + step
        firsts.append(datetime.date(index // 12, index % 12 + 1, 1))
    return firsts


def programs_for(size, label, calendar, bin_dir, work, args, run_measured):
    env = dict(os.environ, TZ=ZONE)
    first, second, after = months_of(args.month)
    days = (after - first).days
    found = [
        Program("libical program", [os.path.join(bin_dir, "libical_month_starts"), calendar, first.strftime("%Y%m%d"), ZONE]),
        Program("today-host, one query", [os.path.join(bin_dir, "today-host"), "--calendar", calendar,
                                          "--now", f"{first.isoformat()[:8]}05T09:00:00", "--tz", ZONE], fresh_device=True),
        Program("pim-query, two months", [os.path.join(bin_dir, "pim-query"), "--calendar", calendar,
                                          "--from", f"{first}T00:00:00", "--to", f"{after}T00:00:00",
                                          "--tz", ZONE]),
    ]
    if shutil.which("calcurse"):
        data = os.path.join(work, f"calcurse-{label}")
        if not os.path.exists(os.path.join(data, "apts")):
            os.makedirs(data, exist_ok=True)
            print(f"calcurse imports {label} (at 100,000 events this takes minutes; --work keeps it)", flush=True)
        # calcurse refuses some series (a rule that does not match its start
        # day, say) and says so in a log it leaves in TMPDIR: its answer has
        # fewer occurrences than the others'.
            subprocess.run(["calcurse", "-D", data, "-q", "-i", calendar], env=dict(env, TMPDIR=data),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        refused = 0
        for name in os.listdir(data):
            if name.startswith("calcurse_log"):
                with open(os.path.join(data, name)) as log:
                    refused += sum(1 for line in log if line.startswith("VEVENT ["))
        print(f"calcurse refused {refused} events of {label} on import")
        found.append(Program("calcurse -Q", ["calcurse", "-D", data, "-Q", "--input-datefmt", "4",
                                            "--from", str(first), "--days", str(days)], env=env))
    if shutil.which("khal") and size <= args.khal_max:
        own = os.path.join(work, f"khal-{label}")
        vdir = os.path.join(own, "vdir")
        config = khal_config(own, vdir) if os.path.isdir(vdir) else None
        if not config:
            os.makedirs(vdir)
            config = khal_config(own, vdir)
            subprocess.run(["khal", "-c", config, "import", "--batch", "-a", "bench", calendar], env=env,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        command = ["khal", "-c", config, "list", str(first), str(after - datetime.timedelta(days=1))]
        measured(run_measured, command, env=env)  # the cache is built here, not in a timed run
        found.append(Program("khal list, warm cache", command, env=env))
    return found


def report(label, found):
    reference = found[0]
    print(f"\n{label} ({len(reference.times)} rounds)")
    print(f"  {'program':26} {'median s':>9} {'ratio':>7} {'ratio range':>15} {'peak MB':>8}")
    for program in found:
        r = ratios(program.times, reference.times)
        print(f"  {program.name:26} {statistics.median(program.times):9.3f} {statistics.median(r):7.2f} "
              f"{min(r):7.2f}-{max(r):<7.2f} {max(program.peaks):8.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--sizes", default="1000,10000,100000")
    parser.add_argument("--mixes", default="generated,exported", help="the kinds of generated file")
    parser.add_argument("--calendar", help="measure on this file only (instead of the generated ones)")
    parser.add_argument("--month", default="2008-11", help="the first month asked about, YYYY-MM")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--khal-max", type=int, default=1000,
                        help="largest file given to khal (it imports a file per event, and lists 1,000 in seconds)")
    parser.add_argument("--work", help="keep the files and the other programs' imported data here, "
                        "and use them again on the next run")
    parser.add_argument("--reload-size", type=int, default=start_and_reload.DEFAULT_SIZE,
                        help="events of the file the warm reload is measured on")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    run_measured = os.path.join(bin_dir, "run_measured")
    require_tools(bin_dir, ("run_measured", "write_calendar", "libical_month_starts", "today-host", "pim-query"))
    print("ratio: time over the libical program's time in the same round", flush=True)
    with work_folder(args.work, "compare-programs-") as work:
        files = []  # (events or 0 when not known, label, file)
        if args.calendar:
            calendar = os.path.abspath(args.calendar)
            with open(calendar, "rb") as text:
                events = text.read().count(b"BEGIN:VEVENT")
            files.append((events, f"{os.path.basename(calendar)}, {events} events", calendar))
        else:
            files.extend(generated_calendars(bin_dir, work, args.sizes, args.mixes))
        for size, label, calendar in files:
            found = programs_for(size, label.replace(" ", "").replace(",", "-"), calendar, bin_dir, work, args,
                                 run_measured)
            alternate(found, args.rounds, run_measured, work)
            if args.rounds:
                report(label, found)
        if args.rounds:
            start_and_reload.measure(bin_dir, work, args.reload_size, args.rounds)


if __name__ == "__main__":
    main()
