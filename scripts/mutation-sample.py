#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws a random sample of small behaviour changes (mutants) from the program's own sources and
tells, for each, which test notices it.

Each mutant is one operator changed on one line: a comparison turned or loosened, a logical
operator swapped, a truth value or a sign flipped, a number moved by one, a negation dropped or a
call statement left out. It is built in a scratch copy of the committed tree and the unit tests
run until one fails; a mutant they miss then meets the desktop tests. Mutants that do not compile
are drawn again. A survivor is either a gap in the tests or a change that cannot alter behaviour;
telling which is left to the reader.

Usage: scripts/mutation-sample.py [--count N] [--seed S] [--work DIR] [--no-desktop]
Prints one line per mutant and the share killed; the output of the test that caught a mutant is
kept in the scratch folder as mutant-N.log. Takes about two minutes a mutant on two cores.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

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


def run(command, cwd, timeout=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, timeout=timeout)


def first_failure(build, label, log):
    """The first test of `label` that fails, or None when all pass; its output goes to `log`."""
    try:
        result = run(["ctest", "-L", label, "--stop-on-failure", "--output-on-failure",
                      "--timeout", "300"], build, timeout=3600)
    except subprocess.TimeoutExpired:
        return f"{label} tests hung"
    if result.returncode == 0:
        return None
    with open(log, "w", encoding="utf-8") as saved:
        saved.write(result.stdout)
    failed = re.findall(r"\d+/\d+ Test +#\d+: (\S+) .*\*\*\*", result.stdout)
    return failed[0] if failed else f"{label} tests failed"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", help="scratch folder (made and kept; default: a new temporary)")
    parser.add_argument("--no-desktop", action="store_true",
                        help="judge by the unit tests alone")
    arguments = parser.parse_args()

    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = arguments.work or tempfile.mkdtemp(prefix="quendra-mutants-")
    tree = os.path.join(work, "tree")
    build = os.path.join(work, "build")
    if not os.path.isdir(tree):
        run(["git", "worktree", "add", "--detach", tree, "HEAD"], top).check_returncode()
    run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
        top).check_returncode()
    built = run(["cmake", "--build", build, "--parallel", str(os.cpu_count())], top)
    if built.returncode != 0:
        sys.exit("the unchanged tree does not build:\n" + built.stdout[-3000:])

    pool = candidates(tree)
    random.Random(arguments.seed).shuffle(pool)
    killed = tried = 0
    for relative, index, description, changed in pool:
        if tried == arguments.count:
            break
        path = os.path.join(tree, relative)
        with open(path, encoding="utf-8") as source:
            original = source.readlines()
        mutated = list(original)
        mutated[index] = changed
        with open(path, "w", encoding="utf-8") as source:
            source.writelines(mutated)
        try:
            if run(["cmake", "--build", build, "--parallel", str(os.cpu_count())],
                   top).returncode != 0:
                continue
            tried += 1
            log = os.path.join(work, f"mutant-{tried}.log")
            failure = first_failure(build, "unit", log)
            if failure is None and not arguments.no_desktop:
                failure = first_failure(build, "desktop", log)
            killed += failure is not None
            verdict = f"killed by {failure}" if failure else "SURVIVED"
            print(f"{tried:3} {relative}:{index + 1} {description}: {verdict}\n"
                  f"      {original[index].strip()}", flush=True)
        finally:
            with open(path, "w", encoding="utf-8") as source:
                source.writelines(original)
    run(["cmake", "--build", build, "--parallel", str(os.cpu_count())], top)
    print(f"killed {killed} of {tried} ({100 * killed / max(tried, 1):.0f} %), seed "
          f"{arguments.seed}, {len(pool)} candidates")


if __name__ == "__main__":
    main()
