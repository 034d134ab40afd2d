#include "download/CurlLibrary.h"

#include "platform/RuntimeLibrary.h"

#include <optional>

namespace {
using RuntimeLibrary::Resolve;

struct Loaded {
    std::optional<CurlLibrary> Library;
    std::string Problem;
};

Loaded LoadOnce()
{
    // The soname of libcurl's ABI since 7.16.
    void *library = RuntimeLibrary::Open("libcurl.so.4");
    if (!library)
        return {std::nullopt, std::string("cannot load libcurl: ") + dlerror()};
    CurlLibrary curl{};
    const bool all = Resolve(library, "curl_global_init", curl.GlobalInit)
                  && Resolve(library, "curl_easy_init", curl.EasyInit)
                  && Resolve(library, "curl_easy_cleanup", curl.EasyCleanup)
                  && Resolve(library, "curl_easy_setopt", curl.EasySetopt)
                  && Resolve(library, "curl_easy_perform", curl.EasyPerform)
                  && Resolve(library, "curl_easy_getinfo", curl.EasyGetinfo)
                  && Resolve(library, "curl_easy_strerror", curl.EasyStrerror)
                  && Resolve(library, "curl_slist_append", curl.SlistAppend)
                  && Resolve(library, "curl_slist_free_all", curl.SlistFreeAll);
    if (!all) {
        dlclose(library);
        return {std::nullopt, "libcurl lacks a function the downloads use"};
    }
    if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return {std::nullopt, "libcurl did not initialise"}; // stays loaded: nothing to undo safely
    return {curl, {}}; // the library stays loaded for the rest of the process
}
} // namespace

const CurlLibrary *CurlLibrary::Load(std::string *problem)
{
    static const Loaded loaded = LoadOnce();
    if (problem)
        *problem = loaded.Problem;
    return loaded.Library ? &*loaded.Library : nullptr;
}
