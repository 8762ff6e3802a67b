#pragma once
// Setting up a model program's heap for its short-lived work.

namespace forecast::models {

// Sets up the heap of a model program for a few megabytes of short-lived
// work, through mallopt only: one heap for all threads, grown in large steps
// and nothing given back before the program ends, so that the page faults of
// a growing and shrinking heap do not cost more than the arithmetic. (glibc's
// tunable glibc.malloc.hugetlb=1, set in GLIBC_TUNABLES by whoever starts
// the program, puts the heap on 2 MB pages as well.) Call once, first thing
// in main().
void PrepareHeapForModelRun();

}  // namespace forecast::models
