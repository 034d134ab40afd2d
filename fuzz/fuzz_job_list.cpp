// The job list a restart reads back ("Jobs.dat", which a damaged disk or a hand may change).
#include "library/JobListText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<ListedJob> jobs =
        JobListText::Read(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    // What is read is written back whole and reads the same again (held ones are written as
    // queued, and reading never gives held).
    if (JobListText::Read(JobListText::Write(jobs)) != jobs)
        std::abort();
    return 0;
}
