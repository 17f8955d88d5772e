/* Visibility of the kit's exported interface. Valid as C and as C++. */
#ifndef CORVANE_EXPORT_H
#define CORVANE_EXPORT_H

#if defined(CORVANE_BUILDING_KIT)
#define TRQ5_EXPORT __attribute__((visibility("default")))
#else
#define TRQ5_EXPORT
#endif

#ifdef __cplusplus
#define TRQ5_EXTERN_C extern "C"
#else
#define TRQ5_EXTERN_C
#endif

#define TRQ5_API TRQ5_EXTERN_C TRQ5_EXPORT

#endif
