// Big runs write hundreds of megabytes into fresh memory. With 4 KiB pages each page costs a
// fault on first touch, and on a virtual machine the fault takes longer than filling the
// page: a plain 100 MB copy into new memory measured 0.25 s that way, 0.01 s with 2 MiB
// pages. The native tool therefore allocates through jemalloc with transparent huge pages.
//
// The tool makes one generation and ends, so it also hands freed memory back at once instead
// of keeping it for later (jemalloc's decay), and unmaps what it frees rather than keeping
// the address space (retain): a list's reading tables, freed before the result is written,
// would otherwise still count in its peak, and the address space jemalloc keeps for growing
// spreads its first small blocks over several huge pages, megabytes in every run. The benchmarks, which generate again and again
// in one process, keep jemalloc's defaults apart from the huge pages.
extern "C" {
// Read by jemalloc when the process starts.
extern const char* malloc_conf;
#ifdef LEXIWEAVE_ONE_RUN
const char* malloc_conf =
    "thp:always,metadata_thp:auto,retain:false,dirty_decay_ms:0,muzzy_decay_ms:0";
#else
const char* malloc_conf = "thp:always,metadata_thp:auto";
#endif
}
