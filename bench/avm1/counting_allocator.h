// The number of allocations made through operator new so far in this
// process (counting_allocator.cpp replaces the global operators).
#pragma once

#include <cstdint>

namespace bench {

uint64_t allocationCount();

}  // namespace bench
