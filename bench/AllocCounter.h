#pragma once
#include <cstdint>

/// Heap allocations made through operator new since the start of the process.
uint64_t bench_allocation_count();
/// The same, made by the calling thread only.
uint64_t bench_thread_allocation_count();

/// Reports allocations per iteration of a benchmark loop as the counter "allocs_per_frame".
#define BENCH_COUNT_ALLOCS_BEGIN() const uint64_t bench_allocs_before_ = bench_allocation_count()
#define BENCH_COUNT_ALLOCS_END(state)                                                             \
    (state).counters["allocs_per_frame"] =                                                        \
        benchmark::Counter(static_cast<double>(bench_allocation_count() - bench_allocs_before_) / \
                           static_cast<double>((state).iterations() ? (state).iterations() : 1))
