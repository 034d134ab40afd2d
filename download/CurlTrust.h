// libcurl TLS settings of every download: verification on, TLS 1.2 or later, the system's
// authorities plus those of an extra PEM file (QUORVEL_CA_FILE) when one is given, read once
// into one store that every connection of the process shares (and read again when a file changes).
#pragma once

#include <string>

typedef void CURL;
struct CurlLibrary;

namespace CurlTrust {

// Applies the settings to an easy handle. `extraCaFile` must outlive the handle's transfers.
void Apply(const CurlLibrary &api, CURL *curl, const std::string &extraCaFile);

} // namespace CurlTrust
