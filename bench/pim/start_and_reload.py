#!/usr/bin/env python3
"""today-host's start-up and its warm reload, as whole processes.

Start-up: today-host with one query on an empty calendar, on a kept device
(registered and written by an earlier run) and on a fresh one, beside the
plain libical program on the same empty file and /bin/true. The warm
reload: today-host on a file of generated events, a run of 41 reloads (the
first query, then 40 times six minutes later and a query: the file
unchanged, so the store answers from its index) against a run of 1; the
difference over 40 is what one reload costs in the running host, set
beside the libical program's whole run on that file. Runs alternate
command by command, round by round; each ratio is the median of the ratios
within a round.

  start_and_reload.py --bin BUILD/bin [--size 10000] [--rounds 15] [--work DIR]

compare_programs.py runs it after its own tables.
"""
import argparse
import os
import shutil
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measuring import ZONE, Program, alternate, generated_calendar, measured, ratios, require_tools, work_folder  # noqa: E402

NOW = "2008-11-05T09:00:00"
RELOADS = 41
DEFAULT_SIZE = 10000
EMPTY_CALENDAR = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//empty//EN\r\nEND:VCALENDAR\r\n"


def reload_script(reloads):
    commands = ["-e", "query"]
    for _ in range(reloads - 1):
        commands += ["-e", "advance 6m", "-e", "query"]
    return commands


def measure(bin_dir, work, size, rounds):
    run_measured = os.path.join(bin_dir, "run_measured")
    host = os.path.join(bin_dir, "today-host")
    libical = os.path.join(bin_dir, "libical_month_starts")
    empty = os.path.join(work, "calendar-empty.ics")
    with open(empty, "w", newline="") as out:
        out.write(EMPTY_CALENDAR)
    env = dict(os.environ, TZ=ZONE)
    host_on = lambda calendar, device: [host, "--calendar", calendar, "--now", NOW, "--tz", ZONE] + (
        ["--device", device] if device else [])

    kept = os.path.join(work, "kept-device-empty")
    shutil.rmtree(kept, ignore_errors=True)
    measured(run_measured, host_on(empty, kept), env)  # the kept device's first run is not timed
    start = [
        Program("libical program, empty file", [libical, empty, "20081101", ZONE], env),
        Program("/bin/true", ["/bin/true"], env),
        Program("today-host, kept device", host_on(empty, kept), env),
        Program("today-host, fresh device", host_on(empty, None), env, fresh_device=True),
    ]
    alternate(start, rounds, run_measured, work)
    print(f"\nstart-up, empty calendar, one query ({rounds} rounds)")
    print(f"  {'program':30} {'median ms':>9} {'ratio':>7} {'ratio range':>15}")
    for command in start:
        r = ratios(command.times, start[0].times)
        print(f"  {command.name:30} {1000 * statistics.median(command.times):9.2f} {statistics.median(r):7.2f} "
              f"{min(r):7.2f}-{max(r):<7.2f}")

    calendar = generated_calendar(bin_dir, work, size, "generated")
    device = os.path.join(work, f"kept-device-{size}")
    shutil.rmtree(device, ignore_errors=True)
    measured(run_measured, host_on(calendar, device), env)
    reload = [
        Program("libical program", [libical, calendar, "20081101", ZONE], env),
        Program("today-host, 1 reload", host_on(calendar, device) + reload_script(1), env),
        Program(f"today-host, {RELOADS} reloads", host_on(calendar, device) + reload_script(RELOADS), env),
    ]
    alternate(reload, rounds, run_measured, work)
    per_reload = [(many - one) / (RELOADS - 1) for one, many in zip(reload[1].times, reload[2].times)]
    r = ratios(per_reload, reload[0].times)
    print(f"\nwarm reload through the item, {size} events, generated mix ({rounds} rounds)")
    print(f"  {'':30} {'median ms':>9}")
    for command in reload:
        print(f"  {command.name:30} {1000 * statistics.median(command.times):9.2f}")
    print(f"  {'one warm reload':30} {1000 * statistics.median(per_reload):9.3f}   ratio to the libical program "
          f"{statistics.median(r):.5f} ({min(r):.5f}-{max(r):.5f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--size", type=int, default=DEFAULT_SIZE, help="events of the warm reload's file")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--work", help="keep the generated file here")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    require_tools(bin_dir, ("run_measured", "write_calendar", "libical_month_starts", "today-host"))
    with work_folder(args.work, "start-and-reload-") as work:
        measure(bin_dir, work, args.size, args.rounds)


if __name__ == "__main__":
    main()
