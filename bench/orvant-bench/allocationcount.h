#pragma once

#include <cstdint>

namespace orvantbench {

// Calls of the global operator new since the program started (this program replaces it).
std::uint64_t allocationCount();

}  // namespace orvantbench
