// Lets long background work (downloads, extraction) yield the CPU to the UI thread.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

// Lowers the calling thread's scheduling priority (Linux nice values are per thread).
inline void LowerCurrentThreadPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}
