// libcurl, loaded at the first transfer (on the download's own thread): linked, it and the two
// dozen libraries it needs (GnuTLS, Kerberos, LDAP, SSH, ...) were loaded and linked at every
// start before the first paint. Only libcurl's headers are used at build time.
#pragma once

#include <curl/curl.h>

#include <string>

struct CurlLibrary {
    decltype(&curl_global_init) GlobalInit;
    decltype(&curl_easy_init) EasyInit;
    decltype(&curl_easy_cleanup) EasyCleanup;
    decltype(&curl_easy_setopt) EasySetopt;
    decltype(&curl_easy_perform) EasyPerform;
    decltype(&curl_easy_getinfo) EasyGetinfo;
    decltype(&curl_easy_strerror) EasyStrerror;
    decltype(&curl_slist_append) SlistAppend;
    decltype(&curl_slist_free_all) SlistFreeAll;

    // The library's functions, loaded and initialised once (safe on any thread); null where
    // libcurl 4 is not installed or lacks one, with the reason in `problem`.
    static const CurlLibrary *Load(std::string *problem = nullptr);
};
