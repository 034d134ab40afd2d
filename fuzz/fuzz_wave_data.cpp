// The WAVE reader of the sound pack.
#include "platform/WaveData.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const WaveData wave = ParseWave(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const double seconds = wave.durationSeconds();
    // isfinite catches NaN, which the test for a negative value would let through. An invalid wave
    // has to last exactly 0 seconds.
    if (!std::isfinite(seconds) || seconds < 0 || (!wave.valid && seconds != 0))
        std::abort();
    return 0;
}
