// A shared library opened at run time (dlopen) instead of linked, for libraries that only some
// starts need: a linked one and all it needs are loaded and linked before the first paint.
#pragma once

#include <dlfcn.h>

namespace RuntimeLibrary {

// Opens `soname` with its symbols kept to itself; null when it is not installed.
inline void *Open(const char *soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// Sets `function` to the library's symbol `name`; false when the library lacks it.
template <typename Function> bool Resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace RuntimeLibrary
