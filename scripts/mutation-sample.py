#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws a random sample of small behaviour changes (mutants) from the program's own sources and
tells, for each, which test notices it.

Each mutant is one operator changed on one line: a comparison turned or loosened, a logical
operator swapped, a truth value or a sign flipped, a number moved by one, a negation dropped or a
call statement left out. It is built in a scratch copy of the committed tree and the unit tests
run until one fails; a mutant they miss then meets the desktop tests. A failing test counts only
when it passes again without the mutant, so that a wait cut short on a busy machine kills nothing.
Mutants that do not compile are drawn again. A survivor is either a gap in the tests or a change
that cannot alter behaviour; telling which is left to the reader.

Usage: scripts/mutation-sample.py [--count N] [--seed S] [--work DIR] [--no-desktop] [--jobs N]
Prints one line per mutant and the share killed; the output of the test that caught a mutant is
kept in the scratch folder under the log name printed beside it. Takes about two minutes a mutant
on two cores; with --jobs N, N mutants meet the unit tests at once.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import threading

FOLDERS = ["app", "forms", "widgets", "desktop", "files", "style"]
# Built only for Windows, so no test here can run them.
SKIPPED_FILES = {"app/WindowsSingleInstance.cpp"}

OPERATORS = [
    ("==", "!="), ("!=", "=="), ("<=", "<"), (">=", ">"), ("&&", "||"), ("||", "&&"),
    ("true", "false"), ("false", "true"), (" + ", " - "), (" - ", " + "),
]


def code_lines(path):
    """Yields (index, line) for lines that are code, outside comments and Windows-only blocks."""
    windows_depth = 0
    depth = 0
    in_comment = False
    with open(path, encoding="utf-8") as source:
        for index, line in enumerate(source):
            stripped = line.strip()
            if in_comment:
                in_comment = "*/" not in stripped
                continue
            if stripped.startswith("/*"):
                in_comment = "*/" not in stripped
                continue
            if stripped.startswith("#"):
                if re.match(r"#\s*if", stripped):
                    depth += 1
                    if "WIN" in stripped and not windows_depth:
                        windows_depth = depth
                elif re.match(r"#\s*endif", stripped):
                    if windows_depth == depth:
                        windows_depth = 0
                    depth -= 1
                elif re.match(r"#\s*else", stripped) and windows_depth == depth:
                    windows_depth = 0
                continue
            if windows_depth or not stripped or stripped.startswith("//"):
                continue
            yield index, line


def candidates(top):
    """Every (file, line index, description, new line) that the operators allow."""
    found = []
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(top, folder))):
            relative = f"{folder}/{name}"
            if not name.endswith(".cpp") or relative in SKIPPED_FILES:
                continue
            for index, line in code_lines(os.path.join(top, relative)):
                code = line.split("//")[0]
                for old, new in OPERATORS:
                    pattern = rf"\b{old}\b" if old.isalpha() else re.escape(old)
                    for match in re.finditer(pattern, code):
                        changed = line[:match.start()] + new + line[match.end():]
                        found.append((relative, index, f"'{old}' -> '{new}'", changed))
                for match in re.finditer(r"(?<![\w.])(\d+)(?![\w.])", code):
                    number = int(match.group(1))
                    changed = line[:match.start()] + str(number + 1) + line[match.end():]
                    found.append((relative, index, f"{number} -> {number + 1}", changed))
                for match in re.finditer(r"!(?=[\w(])", code):
                    changed = line[:match.start()] + line[match.end():]
                    found.append((relative, index, "'!' dropped", changed))
                if re.match(r"\s*[\w:>.-]+\(.*\);\s*$", code) and not re.match(
                        r"\s*(return|Q_|qFatal)", code):
                    found.append((relative, index, "statement dropped", "\n"))
    return found


ADDING_WORKTREES = threading.Lock()


def run(command, cwd, timeout=None, env=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=timeout, env=env)


def first_failure(build, label, log, env):
    """The first test of `label` that fails, or None when all pass; its output goes to `log`."""
    try:
        result = run(["ctest", "-L", label, "--stop-on-failure", "--output-on-failure",
                      "--timeout", "300"], build, timeout=3600, env=env)
    except subprocess.TimeoutExpired:
        return f"{label} tests hung"
    if result.returncode == 0:
        return None
    with open(log, "w", encoding="utf-8") as saved:
        saved.write(result.stdout)
    failed = re.findall(r"\d+/\d+ Test +#\d+: (\S+) .*\*\*\*", result.stdout)
    return failed[0] if failed else f"{label} tests failed"


class Worker:
    """A scratch copy of the committed tree with a build of its own, and a home, runtime and
    temporary folder of its own, so that tests run side by side do not meet in them."""

    def __init__(self, top, work, number, cores):
        self.top = top
        self.tree = os.path.join(work, f"tree-{number}")
        self.build = os.path.join(work, f"build-{number}")
        self.cores = str(cores)
        home = os.path.join(work, f"home-{number}")
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "runtime"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"),
                        TMPDIR=os.path.join(home, "tmp"))
        for folder in ("runtime", "cache", "tmp"):
            os.makedirs(os.path.join(home, folder), mode=0o700, exist_ok=True)
        # git takes a lock of its own to add a worktree, so they are added one at a time.
        with ADDING_WORKTREES:
            if not os.path.isdir(self.tree):
                run(["git", "worktree", "add", "--detach", self.tree, "HEAD"],
                    top).check_returncode()
        run(["cmake", "-S", self.tree, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
            top).check_returncode()
        built = self.compile()
        if built.returncode != 0:
            print("the unchanged tree does not build:\n" + built.stdout[-3000:], file=sys.stderr)
            sys.exit(1)

    def compile(self):
        return run(["cmake", "--build", self.build, "--parallel", self.cores], self.top)

    def judge(self, mutant, labels, log):
        """The first test of `labels` that fails with the mutant built in and passes without it;
        False when the mutant does not compile, None when no test tells it apart."""
        relative, index, _, changed = mutant
        path = os.path.join(self.tree, relative)
        with open(path, encoding="utf-8") as source:
            original = source.readlines()
        mutated = list(original)
        mutated[index] = changed
        with open(path, "w", encoding="utf-8") as source:
            source.writelines(mutated)
        try:
            if self.compile().returncode != 0:
                return False
            for label in labels:
                failure = first_failure(self.build, label, log, self.env)
                if failure:
                    break
            else:
                return None
        finally:
            with open(path, "w", encoding="utf-8") as source:
                source.writelines(original)
        # A test that fails without the mutant too, such as a wait cut short on a busy machine,
        # tells nothing about it.
        self.compile()
        selection = ["-L", label] if failure.startswith(label + " tests") else ["-R", f"^{failure}$"]
        if run(["ctest", "--timeout", "300"] + selection, self.build, env=self.env).returncode == 0:
            return failure
        with open(log, "a", encoding="utf-8") as saved:
            saved.write(f"\n{failure} fails without the mutant too, so it is not counted\n")
        return None


class Draw:
    """Hands out the shuffled mutants in order until `count` of them have compiled, so that side
    by side the sample is the same as one by one."""

    def __init__(self, pool, count):
        self.pool = pool
        self.count = count
        self.next = 0
        self.compiled = {}
        self.running = 0
        self.lock = threading.Condition()

    def take(self):
        with self.lock:
            while len(self.compiled) + self.running >= self.count:
                if not self.running:
                    return None
                self.lock.wait()
            if self.next == len(self.pool):
                return None
            self.next += 1
            self.running += 1
            return self.next - 1

    def give(self, position, failure):
        with self.lock:
            self.running -= 1
            if failure is not False:
                self.compiled[position] = failure
            self.lock.notify_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", help="scratch folder (made and kept; default: a new temporary)")
    parser.add_argument("--no-desktop", action="store_true",
                        help="judge by the unit tests alone")
    parser.add_argument("--jobs", type=int, default=1,
                        help="mutants judged by the unit tests side by side, each in a tree of "
                             "its own; the desktop tests still judge one at a time")
    arguments = parser.parse_args()

    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = arguments.work or tempfile.mkdtemp(prefix="quendra-mutants-")
    cores = max(1, os.cpu_count() // arguments.jobs)
    # The trees are built side by side too.
    workers = [None] * arguments.jobs

    def make(number):
        workers[number] = Worker(top, work, number, cores)

    builders = [threading.Thread(target=make, args=(number,)) for number in range(arguments.jobs)]
    for builder in builders:
        builder.start()
    for builder in builders:
        builder.join()
    if None in workers:
        sys.exit("a scratch tree could not be made")

    pool = candidates(workers[0].tree)
    random.Random(arguments.seed).shuffle(pool)
    draw = Draw(pool, arguments.count)

    def judge_unit(worker):
        while (position := draw.take()) is not None:
            log = os.path.join(work, f"mutant-{position}.log")
            failure = worker.judge(pool[position], ["unit"], log)
            draw.give(position, failure)
            if failure is not False:
                print(f"mutant-{position}: " + (f"killed by {failure}" if failure else
                                                "unit tests passed"), flush=True)

    threads = [threading.Thread(target=judge_unit, args=(worker,)) for worker in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()

    killed = 0
    for number, position in enumerate(sorted(draw.compiled), start=1):
        relative, index, description, _ = pool[position]
        failure = draw.compiled[position]
        if failure is None and not arguments.no_desktop:
            log = os.path.join(work, f"mutant-{position}.log")
            failure = workers[0].judge(pool[position], ["desktop"], log)
        killed += failure is not None
        verdict = f"killed by {failure}" if failure else "SURVIVED"
        with open(os.path.join(workers[0].tree, relative), encoding="utf-8") as source:
            original = source.readlines()[index].strip()
        print(f"{number:3} {relative}:{index + 1} {description}: {verdict} "
              f"(mutant-{position}.log)\n      {original}", flush=True)
    tried = len(draw.compiled)
    print(f"killed {killed} of {tried} ({100 * killed / max(tried, 1):.0f} %), seed "
          f"{arguments.seed}, {len(pool)} candidates")


if __name__ == "__main__":
    main()
