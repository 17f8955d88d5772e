/*
 * Raises glibc's heap-top padding to 64 MB, once per process, through call_once.
 */
#include "views/3d/software_render_heap.h"

#include <malloc.h>

#include <mutex>

void keepHeapTopForSoftwareRendering() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 64 << 20); });
}
