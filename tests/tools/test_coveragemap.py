"""The coverage map from gcovr's reports (tools/coveragemap.py): the lines each unit program runs,
the functions no test enters, by folder, and the folders' figures."""
import hashlib
import json
import tempfile
import unittest
from pathlib import Path

from coveragemap import Coverage, line_map, unentered_list


def report(files):
    """A gcovr JSON report: files maps a path to (lines, functions), lines {number: count} (None for
    a line that is no code), functions {(first line, name): times entered}."""
    return {"files": [
        {"file": path,
         "lines": [{"line_number": number, "count": count or 0, "gcovr/noncode": count is None}
                   for number, count in lines.items()],
         "functions": [{"lineno": line, "name": name, "execution_count": entered}
                       for (line, name), entered in functions.items()]}
        for path, (lines, functions) in files.items()]}


WORLD = "source/world/tile.cpp"
NET = "source/net/buffer.cpp"
NOTES = {
    WORLD: ({1: 0, 2: 0, 3: None, 4: 0, 6: 0}, {(1, "Tile::Add()"): 0, (5, "Tile::Drop()"): 0}),
    NET: ({2: 0, 3: 0}, {(2, "Buffer::Read()"): 0}),
}


class CoverageMapTest(unittest.TestCase):
    def setUp(self):
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.root = Path(temp.name)
        for path in (WORLD, NET):
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            (self.root / path).write_text(f"// {path}\n")
        self.coverage = Coverage()
        self.add(NOTES)
        self.add({WORLD: ({1: 3, 2: 1, 3: None, 4: 0}, {(1, "Tile::Add()"): 3})},
                 "unit/source/world", "unit")
        self.add({WORLD: ({1: 1, 2: 0}, {(1, "Tile::Add()"): 1})}, "unit/source/core", "unit")

    def add(self, files, program=None, kind=None):
        path = self.root / f"report{len(list(self.root.glob('report*')))}.json"
        path.write_text(json.dumps(report(files)))
        self.coverage.add(path, program, kind)

    def test_each_run_line_names_the_programs_that_run_it(self):
        world = line_map(self.coverage, self.root)["files"][WORLD]
        self.assertEqual(world["lines"], {"1": ["unit/source/core", "unit/source/world"],
                                          "2": ["unit/source/world"]})
        self.assertEqual(world["functions"], [[1, "Tile::Add()", 4], [5, "Tile::Drop()", 0]])
        self.assertEqual(world["sha1"],
                         hashlib.sha1((self.root / WORLD).read_bytes()).hexdigest())
        self.assertEqual(line_map(self.coverage, self.root)["files"][NET]["lines"], {})

    def test_the_list_gives_each_folder_its_figures_and_unentered_functions(self):
        self.assertEqual(unentered_list(self.coverage, with_e2e=False), [
            "source/net/: lines a unit test runs 0 of 2 (0.0 %), "
            "functions a unit test enters 0 of 1 (0.0 %)",
            "  buffer.cpp:2  Buffer::Read()",
            "",
            "source/world/: lines a unit test runs 2 of 4 (50.0 %), "
            "functions a unit test enters 1 of 2 (50.0 %)",
            "  tile.cpp:5  Tile::Drop()",
            "",
        ])

    def test_with_the_end_to_end_tests_their_functions_are_listed_apart(self):
        self.add({WORLD: ({1: 1, 6: 2}, {(1, "Tile::Add()"): 1, (5, "Tile::Drop()"): 2})},
                 kind="e2e")
        text = unentered_list(self.coverage, with_e2e=True)
        self.assertEqual(text[3:], [
            "source/world/: lines a unit test runs 2 of 4 (50.0 %), "
            "functions a unit test enters 1 of 2 (50.0 %); with the end-to-end tests: "
            "lines 3 of 4 (75.0 %), functions 2 of 2 (100.0 %)",
            "  entered by the end-to-end tests only:",
            "    tile.cpp:5  Tile::Drop()",
            "",
        ])


if __name__ == "__main__":
    unittest.main()
