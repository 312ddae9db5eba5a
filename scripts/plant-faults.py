#!/usr/bin/env python3
"""Plants faults in a copy of the tree, one at a time, and tells which of them
the test suite catches.

    scripts/plant-faults.py FAULTS.json [ID ...]

FAULTS.json (plant-faults.example.json beside this script is one) holds a list of faults, each {"id": ..., "file": ..., "old": ...,
"new": ...}: in `file` (relative to the tree) the text `old`, which must occur
exactly once, becomes `new`. With IDs only those faults are planted. The tree
as it stands (uncommitted changes included, build folders left out) is copied
to $FAULTS_WORK (default /tmp/fablemoor-faults) and built there in Release;
the tree itself is never touched. Each fault ends CAUGHT (some test fails,
named), SURVIVED, or NOCOMPILE (left out of the fraction). Uses $JOBS (default
5) parallel jobs for the builds and the tests."""
import json
import os
import pathlib
import shutil
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent
work = pathlib.Path(os.environ.get("FAULTS_WORK", "/tmp/fablemoor-faults"))
jobs = os.environ.get("JOBS", "5")
example = pathlib.Path(__file__).resolve().with_name("plant-faults.example.json")


def usage(problem=None):
    text = (f"usage: scripts/plant-faults.py FAULTS.json [ID ...]\n"
            f"for example: scripts/plant-faults.py {example.relative_to(root)}\n"
            f"(a few faults in the format below)\n\n{__doc__}")
    if problem is None:
        print(text)
        sys.exit(0)
    print(f"{problem}\n\n{text}", file=sys.stderr)
    sys.exit(2)


if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
    usage()
if len(sys.argv) < 2:
    usage("plant-faults.py: which faults to plant?")
try:
    faults = json.loads(pathlib.Path(sys.argv[1]).read_text())
except OSError as error:
    usage(f"plant-faults.py: cannot read {sys.argv[1]}: {error.strerror}")
except json.JSONDecodeError as error:
    usage(f"plant-faults.py: {sys.argv[1]} is no JSON: {error}")
if not isinstance(faults, list) or not all(
        isinstance(fault, dict) and {"id", "file", "old", "new"} <= fault.keys() for fault in faults):
    usage(f"plant-faults.py: {sys.argv[1]} is not a list of faults with id, file, old and new")
wanted = set(sys.argv[2:])
tree, build, log = work / "tree", work / "tree" / "build", work / "last.log"


def run(command, timeout=1200):
    with open(log, "w") as out:
        try:
            return subprocess.run(command, cwd=tree, stdout=out, stderr=subprocess.STDOUT,
                                  timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            return 124


def build_and_test():
    if run(["cmake", "--build", str(build), "-j", jobs]) != 0:
        return "NOCOMPILE"
    if run(["ctest", "--test-dir", str(build), "-j", jobs, "--timeout", "60"]) == 0:
        return "SURVIVED"
    failed = [line.split(" - ")[1].split()[0] for line in open(log)
              if " - " in line and any(word in line for word in ("Failed", "Timeout", "Exception"))]
    return "CAUGHT " + (",".join(failed[:3]) or "(no failing test named: the run itself failed)")


work.mkdir(parents=True, exist_ok=True)
shutil.rmtree(tree, ignore_errors=True)
shutil.copytree(root, tree, ignore=shutil.ignore_patterns(".git", "build", "node_modules"))
run(["cmake", "-S", ".", "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
     "-DFABLEMOOR_BENCHMARKS=OFF"])
if build_and_test() != "SURVIVED":
    sys.exit(f"the unchanged tree does not build and pass its tests; see {log}")
counts = {"CAUGHT": 0, "SURVIVED": 0, "NOCOMPILE": 0}
for fault in faults:
    if wanted and fault["id"] not in wanted:
        continue
    path = tree / fault["file"]
    original = path.read_text()
    if original.count(fault["old"]) != 1:
        print(f"{fault['id']} NOT FOUND ONCE", flush=True)
        continue
    path.write_text(original.replace(fault["old"], fault["new"]))
    verdict = build_and_test()
    path.write_text(original)
    counts[verdict.split()[0]] += 1
    print(f"{fault['id']} {verdict}", flush=True)
run(["cmake", "--build", str(build), "-j", jobs])
planted = counts["CAUGHT"] + counts["SURVIVED"]
if planted:
    print(f"caught {counts['CAUGHT']} of {planted} ({100 * counts['CAUGHT'] // planted} %), "
          f"{counts['NOCOMPILE']} did not compile")
