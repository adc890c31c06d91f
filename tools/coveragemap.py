"""The coverage map, from gcovr's JSON reports of the client's code (scripts/coverage.sh): one
report per unit program, one of the end-to-end tests' clients, and one of the notes alone (every
compiled line, none run).

Writes, for each file of source/, the lines that a unit test runs and the programs that run each,
with the file's functions (the mutation sweep reads it: tools/mutants.py), and by folder the
functions that no test enters, after each folder's figures, which are printed as well. The figures
are a map of what the tests run, not a target."""
import argparse
import hashlib
import json
from collections import defaultdict
from pathlib import Path


class Coverage:
    """What the reports say: the compiled lines and functions of each file, the lines each unit
    program runs, and the functions that the unit programs and the end-to-end tests enter."""

    def __init__(self):
        self.lines = defaultdict(set)  # file: the lines compiled into code
        self.functions = defaultdict(dict)  # file: {(line, name): {"unit": count, "e2e": count}}
        self.runs = defaultdict(lambda: defaultdict(set))  # file: {line: the programs that run it}
        self.e2e_lines = defaultdict(set)  # file: the lines the end-to-end tests run

    def add(self, report, program=None, kind=None):
        """Adds a gcovr JSON report: of a unit program (kind "unit"), of the end-to-end tests'
        clients ("e2e"), or of no run (None)."""
        for entry in json.loads(Path(report).read_text())["files"]:
            file = entry["file"]
            for line in entry["lines"]:
                if line["gcovr/noncode"]:
                    continue
                number = line["line_number"]
                self.lines[file].add(number)
                if line["count"] > 0 and kind == "unit":
                    self.runs[file][number].add(program)
                elif line["count"] > 0 and kind == "e2e":
                    self.e2e_lines[file].add(number)
            for function in entry["functions"]:
                counts = self.functions[file].setdefault(
                    (function["lineno"], function["name"]), {"unit": 0, "e2e": 0})
                if kind:
                    counts[kind] += function["execution_count"]


def line_map(coverage, root):
    """For each file: its text's SHA-1 (the lines are those of that text), its functions (first
    line, name, times the unit programs entered it) and the lines a unit test runs, each with the
    programs that run it."""
    files = {}
    for file in sorted(coverage.lines):
        path = Path(root) / file
        if not path.exists():
            continue
        files[file] = {
            "sha1": hashlib.sha1(path.read_bytes()).hexdigest(),
            "functions": [[line, name, counts["unit"]]
                          for (line, name), counts in sorted(coverage.functions[file].items())],
            "lines": {str(line): sorted(programs)
                      for line, programs in sorted(coverage.runs[file].items())},
        }
    return {"files": files}


def folder_of(file):
    return str(Path(file).parent) + "/"


def percent(part, whole):
    return f"{part} of {whole} ({100 * part / whole:.1f} %)" if whole else "0 of 0"


def unentered_list(coverage, with_e2e):
    """The text of the list: by folder, its figures, then the functions no test enters and (with
    the end-to-end tests) those only they enter."""
    folders = defaultdict(list)
    for file in coverage.lines:
        folders[folder_of(file)].append(file)
    text = []
    for folder in sorted(folders):
        files = sorted(folders[folder])
        compiled = sum(len(coverage.lines[file]) for file in files)
        unit_run = sum(len(coverage.runs[file]) for file in files)
        functions = [(file, line, name, counts) for file in files
                     for (line, name), counts in sorted(coverage.functions[file].items())]
        entered = [f for f in functions if f[3]["unit"]]
        figures = (f"{folder}: lines a unit test runs {percent(unit_run, compiled)}, "
                   f"functions a unit test enters {percent(len(entered), len(functions))}")
        if with_e2e:
            any_run = sum(len(set(coverage.runs[file]) | coverage.e2e_lines[file])
                          for file in files)
            any_entered = [f for f in functions if f[3]["unit"] or f[3]["e2e"]]
            figures += (f"; with the end-to-end tests: lines {percent(any_run, compiled)}, "
                        f"functions {percent(len(any_entered), len(functions))}")
        text.append(figures)
        for file, line, name, counts in functions:
            if not counts["unit"] and not counts["e2e"]:
                text.append(f"  {Path(file).name}:{line}  {name}")
        if with_e2e:
            e2e_only = [f for f in functions if f[3]["e2e"] and not f[3]["unit"]]
            if e2e_only:
                text.append("  entered by the end-to-end tests only:")
                text.extend(f"    {Path(file).name}:{line}  {name}"
                            for file, line, name, _ in e2e_only)
        text.append("")
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True, help="the checkout")
    parser.add_argument("--notes", required=True, help="the report of the notes alone")
    parser.add_argument("--unit", nargs="*", default=[], metavar="PROGRAM=REPORT",
                        help="a unit program's CTest name and its report")
    parser.add_argument("--e2e", help="the report of the end-to-end tests' clients")
    parser.add_argument("--lines", required=True, help="the line map to write (JSON)")
    parser.add_argument("--unentered", required=True, help="the list to write (text)")
    options = parser.parse_args()

    coverage = Coverage()
    coverage.add(options.notes)
    for pair in options.unit:
        program, report = pair.split("=", 1)
        coverage.add(report, program, "unit")
    if options.e2e:
        coverage.add(options.e2e, kind="e2e")

    Path(options.lines).write_text(json.dumps(line_map(coverage, options.root), indent=1) + "\n")
    kinds = "the unit programs and the end-to-end tests" if options.e2e else "the unit programs"
    text = unentered_list(coverage, bool(options.e2e))
    Path(options.unentered).write_text(
        f"The functions of source/ that no test enters ({kinds}), by folder, after its figures.\n"
        "The figures are a map of what the tests run, not a target.\n\n" + "\n".join(text))
    for line in text:
        if line and not line.startswith(" "):
            print(line)


if __name__ == "__main__":
    main()
