"""The mutation sweep's choice of changes (tools/mutants.py): the kinds of one-line change, only on
code (not in comments, strings or preprocessor lines), only on the lines a unit test runs, spread
over the functions, the same for the same seed."""
import random
import unittest

from mutants import Mutant, choose, file_mutants

FIXTURE = """\
#include <vector>
#define LIMIT 10

// Counts the ready items below the limit (if (a < b) in a comment stays).
int CountReady(const std::vector<Item>& items, int limit) {
    int count = 0;
    for (const Item& item : items) {
        if (item.weight < limit && item.ready) count += 1;
    }
    return count;
}

void Paint(Surface* surface, int x, int y) {
    surface->Fill(x, y, 0xFF8040);
    Log("drawn at <x, y> == 255");
    std::cout << x << y;
    Blend(255, 1.5f);
    if (!surface->dirty) return;
}
"""


def mutants_of(line_number):
    return {(m.kind, m.after.strip()) for m in file_mutants(FIXTURE, [line_number])}


class KindsTest(unittest.TestCase):
    def test_a_condition_line_gets_its_comparison_logic_condition_and_number_turned(self):
        self.assertEqual(mutants_of(8), {
            ("comparison", "if (item.weight <= limit && item.ready) count += 1;"),
            ("logic", "if (item.weight < limit || item.ready) count += 1;"),
            ("condition", "if (true) count += 1;"),
            ("number", "if (item.weight < limit && item.ready) count += 2;"),
        })

    def test_a_call_statement_is_removed_and_its_neighbouring_arguments_swapped(self):
        removed = [m.after for m in file_mutants(FIXTURE, [14]) if m.kind == "call"]
        self.assertEqual(removed, ["    {}"])
        self.assertEqual(mutants_of(14), {
            ("call", "{}"),
            ("arguments", "surface->Fill(y, x, 0xFF8040);"),
            ("arguments", "surface->Fill(x, 0xFF8040, y);"),
            ("number", "surface->Fill(x, y, 0xFF0040);"),
        })

    def test_255_goes_down_and_a_fraction_is_left_alone(self):
        numbers = {after for kind, after in mutants_of(17) if kind == "number"}
        self.assertEqual(numbers, {"Blend(254, 1.5f);"})

    def test_a_negation_is_dropped(self):
        self.assertIn(("condition", "if (surface->dirty) return;"), mutants_of(18))

    def test_strings_comments_preprocessor_templates_and_streams_are_left_alone(self):
        for line in (1, 2, 4, 16):
            self.assertEqual(mutants_of(line), set(), f"line {line}")
        # The string's words and numbers stay; only the call itself goes.
        self.assertEqual(mutants_of(15), {("call", "{}")})
        # The template's brackets are no comparison.
        self.assertEqual({kind for kind, _ in mutants_of(5)}, set())

    def test_each_change_is_one_line_of_the_file(self):
        lines = FIXTURE.split("\n")
        for mutant in file_mutants(FIXTURE, range(1, len(lines) + 1)):
            self.assertEqual(mutant.before, lines[mutant.line - 1])
            self.assertNotEqual(mutant.after, mutant.before)
            self.assertNotIn("\n", mutant.after)


class ChoiceTest(unittest.TestCase):
    RUN = [6, 7, 8, 10, 14, 15, 17, 18]
    FUNCTIONS = [5, 13]

    def chosen(self, count, seed="1"):
        return choose(file_mutants(FIXTURE, self.RUN), self.FUNCTIONS, count,
                      random.Random(seed))

    def test_only_run_lines_are_changed_and_each_once(self):
        chosen = self.chosen(100)
        self.assertTrue(chosen)
        self.assertTrue({m.line for m in chosen} <= set(self.RUN))
        self.assertEqual(len({m.line for m in chosen}), len(chosen))

    def test_the_count_is_kept(self):
        self.assertEqual([len(self.chosen(count)) for count in (1, 3)], [1, 3])

    def test_the_choice_takes_the_functions_in_turn_in_a_random_order(self):
        def owners(chosen):
            return sorted(1 if m.line >= 13 else 0 for m in chosen)
        for seed in range(10):
            self.assertEqual(owners(self.chosen(2, str(seed))), [0, 1], f"seed {seed}")
        firsts = {owners(self.chosen(1, str(seed)))[0] for seed in range(10)}
        self.assertEqual(firsts, {0, 1})

    def test_the_kinds_are_taken_in_turn(self):
        lines = [Mutant(line, kind, "x", kind) for line in range(1, 9) for kind in ("number", "call")]
        for seed in range(10):
            kinds = sorted(m.kind for m in choose(lines, [1], 4, random.Random(seed)))
            self.assertEqual(kinds, ["call", "call", "number", "number"], f"seed {seed}")

    def test_the_same_seed_chooses_the_same(self):
        self.assertEqual(self.chosen(4, "7"), self.chosen(4, "7"))
        choices = {tuple(self.chosen(4, str(seed))) for seed in range(10)}
        self.assertGreater(len(choices), 1)


if __name__ == "__main__":
    unittest.main()
