// Lets long background work (downloads, extraction) yield the CPU to the UI thread.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

enum class ThreadWork {
    Mixed,    // waits for the network or a disk between short bursts
    CpuBound, // computes without pause (inflating an archive)
};

// Lowers the calling thread's scheduling priority (Linux nice values are per thread): nice 10
// for mixed work. A CPU-bound thread goes lower still, to nice 19, below the download whose
// bytes it may be waiting for, and is marked SCHED_BATCH: its wake-ups never preempt another
// thread, and it gets longer slices (fewer switches) on a core no one else needs.
inline void LowerCurrentThreadPriority(ThreadWork work = ThreadWork::Mixed)
{
    const bool cpuBound = work == ThreadWork::CpuBound;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), cpuBound ? 19 : 10);
    if (cpuBound) {
        const sched_param batch{};
        sched_setscheduler(0, SCHED_BATCH, &batch); // keeps the nice value set above
    }
}
