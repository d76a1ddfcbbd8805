#!/usr/bin/env python3
"""Paired whole-process timings for bench/run.

Reads a manifest of commands, one per line, tab-separated:
    NAME <tab> STDIN-FILE or - <tab> PROGRAM <tab> ARGUMENT ...
and runs them in rounds: every round runs every command once, in manifest order, so that the
commands of one job (KORVEL, then its peers) run back to back under the same load. Each run is
started without a shell (posix_spawn), with standard output to /dev/null, and timed from spawn
to exit; wait4 gives its user and system time. The peak memory of each command is measured
once more after the rounds, under /usr/bin/time (a spawned child's own figure from wait4 can
carry the parent's).

A pair "SLOW:FAST" is reported as the median, over the rounds, of the ratio of the two
commands' times in the same round: load that comes and goes moves both sides of a ratio
together, which the ratio of two separate medians does not allow.

Before every run the files matching CLEAN (blank-separated patterns, "" for none) are
removed and the file systems synced, outside the timing: the jobs that write files then never
meet the overwrite question, and a run that forces its new file to the disk does not also pay
for the unwritten files of the run before it (on ext4 a file's sync can carry them).

With --jobs JOBS (lines NAME <tab> NOTE), a table of the jobs follows: for each job NAME, its
median and peak memory, and the paired ratios of before-NAME (an earlier build), pspp-NAME and
R-NAME to it and of it to cat-data, where those commands were run; the note is printed beside
the job's figures in every table.

Usage: paired_runs.py [--jobs JOBS] MANIFEST ROUNDS WARMUP CLEAN [SLOW:FAST ...]
"""
import glob
import os
import statistics
import sys
import time


def read_manifest(path):
    commands = []
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 3:
                commands.append((fields[0], fields[1], fields[2:]))
    return commands


def run_once(stdin_path, argv):
    """Wall seconds and CPU seconds (user + system) of one run."""
    stdin_fd = os.open(stdin_path if stdin_path != "-" else os.devnull, os.O_RDONLY)
    null_fd = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [
            (os.POSIX_SPAWN_DUP2, stdin_fd, 0),
            (os.POSIX_SPAWN_DUP2, null_fd, 1),
            (os.POSIX_SPAWN_DUP2, null_fd, 2),
        ]
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.close(stdin_fd)
        os.close(null_fd)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"paired_runs: {' '.join(argv)} failed (status {status})")
    return wall, usage.ru_utime + usage.ru_stime


def peak_memory(stdin_path, argv):
    """Peak resident memory in KiB of one run, from /usr/bin/time; 0 when it is not installed."""
    if not os.path.exists("/usr/bin/time"):
        return 0
    report = "paired_runs_peak.txt"
    run_once(stdin_path, ["/usr/bin/time", "-f", "%M", "-o", report] + argv)
    with open(report) as f:
        value = f.read().split()[-1]
    os.remove(report)
    return int(value)


def read_jobs(path):
    jobs = []
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            jobs.append((fields[0], fields[1] if len(fields) > 1 else ""))
    return jobs


def paired_ratio(times, slow, fast):
    """Median over the rounds of slow / fast, or None when either was not run."""
    if slow not in times or fast not in times:
        return None
    ratios = [s / f for s, f in zip(times[slow], times[fast]) if f > 0]
    return statistics.median(ratios) if ratios else None


def main():
    args = sys.argv[1:]
    jobs = []
    if args[:1] == ["--jobs"]:
        jobs = read_jobs(args[1])
        args = args[2:]
    manifest, rounds, warmup = args[0], int(args[1]), int(args[2])
    clean = args[3].split()
    pairs = [p.split(":") for p in args[4:]]
    notes = {name: note for name, note in jobs if note}
    commands = read_manifest(manifest)
    names = [name for name, _, _ in commands]
    wall = {name: [] for name in names}
    cpu = {name: [] for name in names}
    for r in range(warmup + rounds):
        for name, stdin_path, argv in commands:
            for pattern in clean:
                for path in glob.glob(pattern):
                    os.remove(path)
            os.sync()
            w, c = run_once(stdin_path, argv)
            if r >= warmup:
                wall[name].append(w)
                cpu[name].append(c)
    peak = {}
    for name, stdin_path, argv in commands:
        for pattern in clean:
            for path in glob.glob(pattern):
                os.remove(path)
        peak[name] = peak_memory(stdin_path, argv)

    def note_of(*commands):
        for command in commands:
            for prefix in ("", "before-", "pspp-", "R-"):
                if prefix and command.startswith(prefix) and command[len(prefix):] in notes:
                    return "  " + notes[command[len(prefix):]]
            if command in notes:
                return "  " + notes[command]
        return ""

    print(f"{'command':24} {'median ms':>10} {'cpu ms':>8} {'peak KiB':>9}")
    for name in names:
        print(f"{name:24} {statistics.median(wall[name]) * 1000:10.2f} "
              f"{statistics.median(cpu[name]) * 1000:8.2f} {peak[name]:9d}{note_of(name)}")
    print()
    print(f"{'paired ratio (median of rounds)':40} {'wall':>6} {'cpu':>6}")
    for slow, fast in pairs:
        if slow not in wall or fast not in wall:
            continue
        wall_ratio = paired_ratio(wall, slow, fast)
        cpu_ratio = paired_ratio(cpu, slow, fast)
        cpu_text = f"{cpu_ratio:6.1f}" if cpu_ratio is not None else "     -"
        print(f"{slow + ' / ' + fast:40} {wall_ratio:6.1f} {cpu_text}{note_of(slow, fast)}")
    if jobs:
        print_jobs(jobs, wall, peak)


def print_jobs(jobs, wall, peak):
    """One line a job: its figures and its paired wall ratios against the others."""
    def ratio_text(slow, fast):
        ratio = paired_ratio(wall, slow, fast)
        return f"{ratio:8.1f}" if ratio is not None else f"{'-':>8}"

    def median_text(name):
        return f"{statistics.median(wall[name]) * 1000:8.2f}" if name in wall else f"{'-':>8}"

    def peak_text(name):
        return f"{peak[name]:8d}" if name in peak else f"{'-':>8}"

    print()
    print("per job (wall ms; ratios are paired medians: before/now, PSPP/now, R/now, now/cat;"
          " peak KiB)")
    print(f"{'job':16} {'before':>8} {'now':>8} {'bef/now':>8} {'PSPP/now':>8} {'R/now':>8} "
          f"{'now/cat':>8} {'peak bef':>8} {'peak now':>8}")
    for name, note in jobs:
        if name not in wall:
            continue
        print(f"{name:16} {median_text('before-' + name)} {median_text(name)} "
              f"{ratio_text('before-' + name, name)} {ratio_text('pspp-' + name, name)} "
              f"{ratio_text('R-' + name, name)} {ratio_text(name, 'cat-data')} "
              f"{peak_text('before-' + name)} {peak_text(name)}{'  ' + note if note else ''}")


if __name__ == "__main__":
    main()
