// Big runs write hundreds of megabytes into fresh memory. With 4 KiB pages each page costs a
// fault on first touch, and on a virtual machine the fault takes longer than filling the
// page: a plain 100 MB copy into new memory measured 0.25 s that way, 0.01 s with 2 MiB
// pages. The native tool therefore allocates through jemalloc with transparent huge pages.
extern "C" {
// Read by jemalloc when the process starts.
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
