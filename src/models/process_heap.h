#pragma once

namespace forecast::models {

// Sets up the heap of a model program for a few megabytes of short-lived
// work: 2 MB pages where the kernel offers them, one heap for all threads,
// and nothing given back before the program ends. A program touches each
// page of its tables once; at 4 KB a page, the page faults would cost more
// than the arithmetic. Call once, first thing in main().
void PrepareHeapForModelRun();

}  // namespace forecast::models
