#pragma once
// Memory figures in megabytes; held, not used.
#include <cstdint>

struct ramInfo {
    int32_t remainingRam = 2000;
    int32_t Ram = 2000;
};
