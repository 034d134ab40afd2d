// How many threads an extraction writes files with. One core is left to the UI thread and the
// download beside a streamed extraction. At most six: each further worker gained less (a 1.4 GB
// tree on six cores: 0.73 s with four, 0.66 with five, 0.61 with six), and as the workers share
// one budget of whole-entry buffers (see EntryExtractor.h), more of them means a lower bound of
// entries inflated whole (1 MiB each at six), more of the files inflated in steps.
#pragma once

constexpr int MaxExtractionWorkers = 6;

// For a process that may run on `usableCores` cores: one less, at least two (the workers run
// below the UI's priority, so on two cores the second takes only the time the UI leaves), at
// most MaxExtractionWorkers; one on a single core.
int ExtractionWorkersFor(int usableCores);
// The cores this process may run on (its affinity, as `taskset` sets it), at least 1.
int UsableCores();
