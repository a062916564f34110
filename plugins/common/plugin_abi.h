// The table protocol shared by the host plug-ins: each library exports
// InquireFunction, which returns a static array of {name, function} records ended
// by a record of two nulls.  A listed function takes one argument, an array of
// pointers to host-owned values, and returns a signed 32-bit result (cdecl).
#ifndef TG_PLUGIN_ABI_H
#define TG_PLUGIN_ABI_H

#include <stdint.h>

#ifdef _WIN32
#define PLUGIN_CALL __cdecl
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_CALL
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

typedef int32_t(PLUGIN_CALL *PluginFunction)(void **args);

struct PluginRecord {
    const char *name;         // name the host calls the function by
    PluginFunction function;  // entry point
};

typedef const PluginRecord *(PLUGIN_CALL *InquireFunctionType)(void);

#endif
