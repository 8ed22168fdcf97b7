#pragma once

#include <time.h>

namespace orvantbench {

// CPU time on one of the kernel's clocks (this thread's, the whole process's), in milliseconds.
double cpuMs(clockid_t clock);
double threadCpuMs();
// The process's resident memory now.
double residentMib();

}  // namespace orvantbench
