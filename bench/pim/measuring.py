"""What the whole-process benchmarks of this folder share: the build's tools,
the work folder, the generated files, and timing whole processes in
alternating rounds through run_measured."""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

ZONE = "Europe/Berlin"


def require_tools(bin_dir, tools):
    for tool in tools:
        if not os.access(os.path.join(bin_dir, tool), os.X_OK):
            sys.exit(f"{tool} is not in {bin_dir}: build the benchmarks first")


@contextlib.contextmanager
def work_folder(kept, prefix):
    """The folder given with --work, kept afterwards, or a scratch folder removed at the end."""
    with tempfile.TemporaryDirectory(prefix=prefix) as scratch:
        work = os.path.abspath(kept) if kept else scratch
        os.makedirs(work, exist_ok=True)
        yield work


def generated_calendar(bin_dir, work, size, mix):
    """The file of SIZE events of MIX in WORK, written on first use."""
    calendar = os.path.join(work, f"calendar-{mix}-{size}.ics")
    if not os.path.exists(calendar):
        subprocess.run([os.path.join(bin_dir, "write_calendar"), str(size), calendar, mix], check=True)
    return calendar


def generated_calendars(bin_dir, work, sizes, mixes):
    """(size, label, file) for each size of the comma-separated SIZES in each
    mix of MIXES, the files written on first use."""
    for size in (int(text) for text in sizes.split(",")):
        for mix in mixes.split(","):
            yield size, f"{size} events, {mix} mix", generated_calendar(bin_dir, work, size, mix)


def measured(run_measured, command, env=None):
    """Wall seconds and peak resident megabytes of one whole process."""
    done = subprocess.run([run_measured] + command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed with {done.returncode}: {done.stderr.decode(errors='replace').strip()}")
    seconds, kilobytes = done.stdout.split()
    return float(seconds), int(kilobytes) / 1024.0


class Program:
    """A command timed once a round; with fresh_device, each run on a new device folder."""

    def __init__(self, name, command, env=None, fresh_device=False):
        self.name, self.command, self.env, self.fresh_device = name, command, env, fresh_device
        self.times, self.peaks = [], []

    def once(self, run_measured, work):
        command = list(self.command)
        device = None
        if self.fresh_device:
            device = tempfile.mkdtemp(prefix="device-", dir=work)
            command += ["--device", device]
        elapsed, peak = measured(run_measured, command, env=self.env)
        if device:
            shutil.rmtree(device)
        self.times.append(elapsed)
        self.peaks.append(peak)


def alternate(programs, rounds, run_measured, work):
    """Each program once a round, starting one further along each round, so
    that a ratio within a round holds while the machine's speed drifts."""
    for round_number in range(rounds):
        shift = round_number % len(programs)
        for program in programs[shift:] + programs[:shift]:
            program.once(run_measured, work)


def ratios(times, reference):
    return [t / r for t, r in zip(times, reference)]
