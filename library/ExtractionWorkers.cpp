#include "library/ExtractionWorkers.h"

#include <algorithm>
#include <sched.h>

int ExtractionWorkersFor(int usableCores)
{
    if (usableCores <= 1)
        return 1;
    return std::clamp(usableCores - 1, 2, MaxExtractionWorkers);
}

int UsableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&cores));
}
