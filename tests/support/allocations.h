#pragma once

// The blocks allocated through operator new and not deleted yet, counted over the whole test
// program: a test of which object deletes which compares the count before and after a sequence
// it has run once before (so that caches filled on first use do not count). A block left behind
// leaves the count higher, a block deleted twice lower.
long LiveAllocations();
