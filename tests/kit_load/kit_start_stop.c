/* Starts and finishes the kit from a C program built without libm, the way an outside program
   does: loaded with dlopen(RTLD_NOW | RTLD_LOCAL) when built with LOAD_WITH_DLOPEN (the kit's
   path is the first argument), else linked against it and run with LD_BIND_NOW=1. Loading the
   kit must not bring a library that crashes under immediate binding. */
#include <stdio.h>
#include <string.h>

#include "corvane/trq5_api.h"

#ifdef LOAD_WITH_DLOPEN
#include <dlfcn.h>
#endif

typedef int (*start_or_finish)(void);
typedef TRQ5_VERSION_INFO (*version_query)(void);

struct kit_calls {
    start_or_finish initialize;
    version_query get_version;
    start_or_finish finalize;
};

static int find_calls(int argc, char** argv, struct kit_calls* calls) {
#ifdef LOAD_WITH_DLOPEN
    if (argc < 2) {
        fprintf(stderr, "usage: %s <path of libcorvane_kit.so>\n", argv[0]);
        return 0;
    }
    void* kit = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (kit == NULL) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 0;
    }
    /* The C standard has no conversion from void* to a function pointer; POSIX guarantees one. */
    *(void**)&calls->initialize = dlsym(kit, "TRQ5_Initialize");
    *(void**)&calls->get_version = dlsym(kit, "TRQ5_GetVersion");
    *(void**)&calls->finalize = dlsym(kit, "TRQ5_Finalize");
    if (!calls->initialize || !calls->get_version || !calls->finalize) {
        fprintf(stderr, "dlsym: a start-up function is missing\n");
        return 0;
    }
#else
    (void)argc;
    (void)argv;
    calls->initialize = TRQ5_Initialize;
    calls->get_version = TRQ5_GetVersion;
    calls->finalize = TRQ5_Finalize;
#endif
    return 1;
}

int main(int argc, char** argv) {
    struct kit_calls calls;
    memset(&calls, 0, sizeof calls);
    if (!find_calls(argc, argv, &calls)) return 1;

    const int started = calls.initialize();
    if (started != TRQ5_OK) {
        fprintf(stderr, "TRQ5_Initialize returned %d\n", started);
        return 1;
    }
    const TRQ5_VERSION_INFO version = calls.get_version();
    if (version.major_number != KIT_VERSION_MAJOR || version.minor_number != KIT_VERSION_MINOR ||
        version.revision_number != KIT_VERSION_PATCH) {
        fprintf(stderr, "TRQ5_GetVersion gave %d.%d.%d, the project is %d.%d.%d\n",
                version.major_number, version.minor_number, version.revision_number,
                KIT_VERSION_MAJOR, KIT_VERSION_MINOR, KIT_VERSION_PATCH);
        return 1;
    }
    const int finished = calls.finalize();
    if (finished != TRQ5_OK) {
        fprintf(stderr, "TRQ5_Finalize returned %d\n", finished);
        return 1;
    }
    printf("kit %d.%d.%d started and finished\n", version.major_number, version.minor_number,
           version.revision_number);
    return 0;
}
