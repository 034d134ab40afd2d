#include "download/SpeedLimit.h"

#include <algorithm>
#include <cmath>

void SpeedLimit::SetMBPerSecond(double mb)
{
    // Beyond 1 TB/s a cap means nothing; the bound also keeps the product in range.
    if (!std::isfinite(mb) || mb <= 0)
        SetBytesPerSecond(0);
    else
        SetBytesPerSecond(std::int64_t(std::llround(std::min(mb, 1.0e6) * double(BytesPerMB))));
}
