// The program's TLS trust: the system's certificate authorities plus, for testing and
// staging, those of the PEM file named by QUORVEL_CA_FILE. Extra authorities only add trust;
// peer verification stays on and the protocol floor is TLS 1.2.
//
// Installed once, before the first connection (kept-alive connections keep the configuration
// they were opened with): the program's clients ask for it (EnsureProgramTrust) as they make
// their first request. The program has it built on a worker just after its first paint
// (PrepareProgramTrust), so that the TLS library is neither loaded nor set up before the
// window is on the screen, and reading the system's authorities (which an extra file needs,
// some 80-300 ms) does not hold up the UI thread.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

namespace TlsTrust {

inline constexpr const char *ExtraCaFileVariable = "QUORVEL_CA_FILE";

struct LoadedTrust {
    QSslConfiguration configuration;
    QList<QSslCertificate> extraAuthorities;
    QString problem; // why the extra file added nothing; empty when it was fine or not named
};

// The configuration for a given extra file (empty path: system authorities only).
LoadedTrust BuildTrust(const QString &extraCaFile);

// Builds the trust from QUORVEL_CA_FILE and makes it the default of every TLS connection.
LoadedTrust InstallProgramTrust();

// Starts building the program's trust from QUORVEL_CA_FILE on a worker thread; the first
// EnsureProgramTrust installs what it built (waiting for it only if it is not done yet).
// Later calls do nothing. On the UI thread.
void PrepareProgramTrust();

// The program's trust, installed by the first call (with a warning when the extra file adds
// nothing); the later calls return it. On the UI thread, before any TLS connection.
const LoadedTrust &EnsureProgramTrust();
// Whether EnsureProgramTrust has installed the program's trust in this process.
bool ProgramTrustEnsured();

// True when the chain (leaf first) verifies for hostName against the program's trust
// (installed first when it is not yet). For components with their own TLS stack that report certificate errors, so they
// accept exactly what the program's own clients accept.
bool ChainVerifiesWithProgramTrust(const QList<QSslCertificate> &chain, const QString &hostName);

} // namespace TlsTrust
