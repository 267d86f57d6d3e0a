#!/usr/bin/env python3
"""The item's reload in one running today-host after one event of its calendar changed.

today-host reads its script from a pipe, line by line: one query (the cold
reload), then, round by round, the subject of the event nearest the middle
of the file changes (the file is written again in place), the device clock
moves six minutes on (the item reloads at a query after more than five) and
the query is timed from the line written to its reply; an unchanged reload
is timed beside it. Between rounds the plain libical
program of this folder runs once on the same file as a whole process, so
that each ratio is the reload over the libical program's run of that round.

  reload_after_change.py --bin BUILD/bin [--sizes 10000,100000] [--mixes exported]
                         [--rounds 7] [--work DIR]
  reload_after_change.py --bin BUILD/bin --calendar FILE [--month YYYY-MM] [--rounds 7]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measuring import ZONE, generated_calendars, ratios, require_tools, work_folder  # noqa: E402


def middle_subject_end(text):
    """Where the first physical line of the SUMMARY nearest the middle ends."""
    at = text.find(b"\nSUMMARY", len(text) // 2)
    if at < 0:
        at = text.rfind(b"\nSUMMARY", 0, len(text) // 2)
    if at < 0:
        sys.exit("the calendar has no SUMMARY to change")
    end = text.find(b"\n", at + 1)
    return end - 1 if text[end - 1:end] == b"\r" else end


class Host:
    def __init__(self, bin_dir, calendar, device, now):
        self.process = subprocess.Popen(
            [os.path.join(bin_dir, "today-host"), "--device", device, "--calendar", calendar, "--now", now,
             "--tz", ZONE, "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def reload(self):
        """The item's reload at its next query, six minutes on."""
        self.timed("advance 6m", 0)
        return self.timed("query", 1)

    def timed(self, line, events):
        """Seconds from the line written to its last event read."""
        began = time.perf_counter()
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        for _ in range(events):
            event = json.loads(self.process.stdout.readline())
            if event.get("event") != "reply":
                sys.exit(f"today-host answered {event} to {line}")
        return time.perf_counter() - began

    def close(self):
        self.process.stdin.close()
        self.process.stdout.read()
        self.process.wait()


def libical_run(bin_dir, calendar, first_day):
    began = time.perf_counter()
    subprocess.run([os.path.join(bin_dir, "libical_month_starts"), calendar, first_day, ZONE], check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - began


def measure(label, source, bin_dir, work, args):
    calendar = os.path.join(work, "reloaded.ics")
    shutil.copyfile(source, calendar)
    with open(source, "rb") as text:
        original = text.read()
    at = middle_subject_end(original)
    year, month = args.month.split("-")
    device = tempfile.mkdtemp(prefix="device-", dir=work)
    host = Host(bin_dir, calendar, device, f"{year}-{month}-05T09:00:00")
    cold = host.timed("query", 1)
    changed, unchanged, reference = [], [], []
    for round_number in range(args.rounds):
        unchanged.append(host.reload())
        edited = original[:at] + f" (edit {round_number + 1})".encode() + original[at:]
        with open(calendar, "r+b") as out:
            out.write(edited)
            out.truncate()
        changed.append(host.reload())
        reference.append(libical_run(bin_dir, calendar, f"{year}{month}01"))
    host.close()
    shutil.rmtree(device)
    r = ratios(changed, reference)
    print(f"\n{label} ({args.rounds} rounds)")
    print(f"  libical program, whole run   {statistics.median(reference) * 1000:9.1f} ms")
    print(f"  first reload (cold)          {cold * 1000:9.1f} ms")
    print(f"  reload, file unchanged       {statistics.median(unchanged) * 1000:9.2f} ms")
    print(f"  reload after one change      {statistics.median(changed) * 1000:9.1f} ms   ratio "
          f"{statistics.median(r):.4f} ({min(r):.4f}-{max(r):.4f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--sizes", default="10000,100000")
    parser.add_argument("--mixes", default="exported", help="the kinds of generated file")
    parser.add_argument("--calendar", help="measure on a copy of this file only")
    parser.add_argument("--month", default="2008-11", help="the month asked about, YYYY-MM")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--work", help="keep the generated files here, and use them again on the next run")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    require_tools(bin_dir, ("write_calendar", "libical_month_starts", "today-host"))
    with work_folder(args.work, "reload-after-change-") as work:
        if args.calendar:
            measure(os.path.basename(args.calendar), os.path.abspath(args.calendar), bin_dir, work, args)
            return
        for _, label, source in generated_calendars(bin_dir, work, args.sizes, args.mixes):
            measure(label, source, bin_dir, work, args)


if __name__ == "__main__":
    main()
