#pragma once

#include <cstdint>

// Counts heap allocations made through operator new in this process, so that a
// benchmark can report allocations per iteration once warm.
namespace BenchAlloc {
std::uint64_t Count();
}
