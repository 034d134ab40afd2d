// Lets long background work (downloads, extraction) yield the CPU to the UI thread.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

enum class ThreadWork {
    Mixed,    // waits for the network or a disk between short bursts
    CpuBound, // computes without pause (inflating an archive)
};

// Lowers the calling thread's scheduling priority (Linux nice values are per thread). A
// CPU-bound thread is also marked SCHED_BATCH: its wake-ups never preempt the UI thread, and
// the scheduler gives it longer slices (fewer switches) when the UI does not need the core.
inline void LowerCurrentThreadPriority(ThreadWork work = ThreadWork::Mixed)
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    if (work == ThreadWork::CpuBound) {
        const sched_param batch{};
        sched_setscheduler(0, SCHED_BATCH, &batch); // keeps the nice value set above
    }
}
