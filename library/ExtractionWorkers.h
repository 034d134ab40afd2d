// How many threads an extraction writes files with. One core is left to the UI thread and the
// download beside a streamed extraction; beyond four the workers mostly wait for the same
// disk and page cache (bench/extract), while each holds its own libzip handle on the archive
// and up to WholeEntryBudget / workers of inflation buffers (see EntryExtractor.h).
#pragma once

constexpr int MaxExtractionWorkers = 4;

// For a process that may run on `usableCores` cores: one less, at least two (the workers run
// below the UI's priority, so on two cores the second takes only the time the UI leaves), at
// most MaxExtractionWorkers; one on a single core.
int ExtractionWorkersFor(int usableCores);
// The cores this process may run on (its affinity, as `taskset` sets it), at least 1.
int UsableCores();
