"""The mutants of the mutation sweep (scripts/mutation-sweep.sh): one-line changes of the usual
kinds on the lines of a file that a unit test runs (the coverage map, tools/coveragemap.py),
spread over the file's functions and its kinds of change. The choice depends only on the file's
text, its map, the seed and the count.

Kinds of change (comments, strings and preprocessor lines are left alone):
  comparison  <, <=, >, >=, == or != turned (< into <=, == into !=, ...)
  logic       && and || swapped
  number      an integer changed by one (255 and 65535 down, the others up); a hexadecimal one of
              six digits or more, a colour, gets the top bit of its second byte flipped
  condition   an if's condition dropped (if (true)), or a ! dropped
  call        a statement that is only a call removed ({})
  arguments   two neighbouring arguments of a call swapped

Writes one mutant a line, apart by tabs: FILE, LINE, KIND, the programs that run the line (apart
by commas), the line as it reads, the line as the mutant reads. Exit status: 0, 2 for bad usage,
3 when the map is older than a file (its text has changed since)."""
import argparse
import hashlib
import json
import random
import re
import sys
from collections import Counter, defaultdict
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Mutant:
    line: int  # 1-based
    kind: str
    before: str
    after: str


def masked_lines(text):
    """The file's lines with comments and the contents of string and character literals blanked
    (quotes kept), and preprocessor lines blanked whole; same lengths, so that a match in a masked
    line stands at the same place in the real one."""
    result = []
    in_comment = False
    for line in text.split("\n"):
        if not in_comment and line.lstrip().startswith("#"):
            result.append(" " * len(line))
            continue
        out = []
        i = 0
        while i < len(line):
            if in_comment:
                end = line.find("*/", i)
                stop = len(line) if end < 0 else end + 2
                out.append(" " * (stop - i))
                in_comment = end < 0
                i = stop
            elif line.startswith("//", i):
                out.append(" " * (len(line) - i))
                i = len(line)
            elif line.startswith("/*", i):
                in_comment = True
            elif line[i] in "\"'":
                quote, j = line[i], i + 1
                while j < len(line) and line[j] != quote:
                    j += 2 if line[j] == "\\" else 1
                j = min(j, len(line) - 1)
                out.append(quote + " " * (j - i - 1) + line[j])
                i = j + 1
            else:
                out.append(line[i])
                i += 1
        result.append("".join(out))
    return result


TURNED = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# A binary operator stands between spaces in this code's layout; a template's brackets do not.
COMPARISON = re.compile(r"(?<= )(<=|>=|==|!=|<|>)(?= )")
LOGIC = re.compile(r"(?<= )(&&|\|\|)(?= )")
NUMBER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+)(?=[uUlL]*(?![\w.]))")
IF = re.compile(r"\bif \(")
NOT = re.compile(r"!(?!=)")
# A statement that is only a call: a name (with objects, members and scopes) and its arguments.
CALL = re.compile(r"^(\s*)(?:[A-Za-z_]\w*(?:::|\.|->))*[A-Za-z_]\w*\(.*\);\s*$")
KEYWORDS = {"return", "delete", "throw", "sizeof", "static_assert", "case", "default", "goto"}
CALLEE = re.compile(r"([A-Za-z_]\w*)\(")
SIMPLE_ARGUMENT = re.compile(r"\s*(?:[A-Za-z_][\w.:]*(?:->[\w.:]+)*|-?\d[\w.]*|\"\s*\"|'\s*')\s*")
# Calls whose arguments change places without a change of meaning.
SYMMETRIC = {"min", "max", "swap", "hypot", "Min", "Max", "if", "for", "while", "switch"}


def closing(masked, opening):
    """The index of the parenthesis closing the one at `opening`, or None on this line."""
    depth = 0
    for i in range(opening, len(masked)):
        depth += {"(": 1, ")": -1}.get(masked[i], 0)
        if depth == 0:
            return i
    return None


def changed_number(literal):
    if literal[:2].lower() == "0x":
        digits = literal[2:]
        value = int(digits, 16)
        if len(digits) >= 6:
            value ^= 0x8000
        else:
            value = value - 1 if value in (0xFF, 0xFFFF) else value + 1
        return literal[:2] + format(value, f"0{len(digits)}" + ("X" if digits.isupper() else "x"))
    value = int(literal)
    return str(value - 1 if value in (255, 65535) else value + 1)


def line_mutants(number, line, masked):
    """Every mutant of one line: (kind, changed line)."""
    def spliced(start, end, text):
        return line[:start] + text + line[end:]

    found = []
    for match in COMPARISON.finditer(masked):
        found.append(("comparison", spliced(*match.span(), TURNED[match.group()])))
    for match in LOGIC.finditer(masked):
        found.append(("logic", spliced(*match.span(), "||" if match.group() == "&&" else "&&")))
    for match in NUMBER.finditer(masked):
        found.append(("number", spliced(*match.span(), changed_number(match.group()))))
    for match in IF.finditer(masked):
        end = closing(masked, match.end() - 1)
        if end is not None:
            found.append(("condition", spliced(match.end(), end, "true")))
    for match in NOT.finditer(masked):
        found.append(("condition", spliced(match.start(), match.end(), "")))
    call = CALL.match(masked)
    if call and masked.split("(")[0].split()[-1] not in KEYWORDS:
        found.append(("call", call.group(1) + "{}"))
    for match in CALLEE.finditer(masked):
        if match.group(1) in SYMMETRIC:
            continue
        end = closing(masked, match.end() - 1)
        if end is None:
            continue
        found.extend(("arguments", swapped) for swapped in argument_swaps(line, masked, match.end(), end))
    return [Mutant(number, kind, line, after) for kind, after in found if after != line]


def argument_swaps(line, masked, start, end):
    """The line with each two neighbouring simple arguments of the call whose arguments stand
    between start and end swapped."""
    commas, depth = [], 0
    for i in range(start, end):
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(masked[i], 0)
        if depth == 0 and masked[i] == ",":
            commas.append(i)
    bounds = list(zip([start] + [c + 1 for c in commas], commas + [end]))
    for (a, b), (c, d) in zip(bounds, bounds[1:]):
        first, second = line[a:b], line[c:d]
        if SIMPLE_ARGUMENT.fullmatch(masked[a:b]) and SIMPLE_ARGUMENT.fullmatch(masked[c:d]):
            yield (line[:a] + first.replace(first.strip(), second.strip()) + ","
                   + second.replace(second.strip(), first.strip()) + line[d:])


def file_mutants(text, run_lines):
    """Every mutant on the lines that a unit test runs."""
    lines = text.split("\n")
    masked = masked_lines(text)
    found = []
    for number in sorted(run_lines):
        if 1 <= number <= len(lines) and "\t" not in lines[number - 1]:
            found.extend(line_mutants(number, lines[number - 1], masked[number - 1]))
    return found


def choose(mutants, function_lines, count, rng):
    """Up to `count` mutants, at most one a line: the functions taken in turn in a random order,
    from each a random mutant of the kind chosen least so far."""
    starts = sorted(set(function_lines))
    by_function = defaultdict(list)
    for mutant in mutants:
        owner = max((start for start in starts if start <= mutant.line), default=0)
        by_function[owner].append(mutant)
    order = sorted(by_function)
    rng.shuffle(order)
    for owner in order:
        rng.shuffle(by_function[owner])
    chosen, kinds, lines = [], Counter(), set()
    while len(chosen) < count:
        took = False
        for owner in order:
            pool = [m for m in by_function[owner] if m.line not in lines]
            if not pool or len(chosen) == count:
                continue
            fewest = min(kinds[m.kind] for m in pool)
            pick = next(m for m in pool if kinds[m.kind] == fewest)
            chosen.append(pick)
            kinds[pick.kind] += 1
            lines.add(pick.line)
            took = True
        if not took:
            break
    return sorted(chosen, key=lambda m: (m.line, m.kind, m.after))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True, help="the checkout")
    parser.add_argument("--map", required=True, help="the line map (coverage/unit-lines.json)")
    parser.add_argument("--seed", default="1")
    parser.add_argument("--count", type=int, default=8, help="mutants a file")
    parser.add_argument("files", nargs="+", help="files of the checkout (relative paths)")
    options = parser.parse_args()

    coverage = json.loads(Path(options.map).read_text())["files"]
    stale = []
    for file in options.files:
        text = (Path(options.root) / file).read_text()
        entry = coverage.get(file)
        if entry is None or not entry["lines"]:
            print(f"mutants: no line of {file} is run by a unit test", file=sys.stderr)
            continue
        if hashlib.sha1(text.encode()).hexdigest() != entry["sha1"]:
            stale.append(file)
            continue
        run_lines = {int(line): programs for line, programs in entry["lines"].items()}
        rng = random.Random(f"{options.seed}:{file}")
        chosen = choose(file_mutants(text, run_lines), [f[0] for f in entry["functions"]],
                        options.count, rng)
        for mutant in chosen:
            print("\t".join([file, str(mutant.line), mutant.kind, ",".join(run_lines[mutant.line]),
                             mutant.before, mutant.after]))
    if stale:
        print(f"mutants: the coverage map is older than {' '.join(stale)}", file=sys.stderr)
        sys.exit(3)


if __name__ == "__main__":
    main()
