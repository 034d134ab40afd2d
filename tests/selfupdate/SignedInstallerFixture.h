// Keys, payloads and signed installers for the self-update tests.
#pragma once

#include "session/Ed25519.h"
#include "session/InstallerTrailer.h"
#include "session/InstallerVerifier.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SignedInstallerFixture : public ::testing::Test {
protected:
    SignedInstallerFixture();

    // The payload signed by key for version and product, followed by its trailer.
    static QByteArray sign(const QByteArray &payload, const Ed25519::PrivateKey &key,
                           const QString &version = QStringLiteral("1.0.0.2"),
                           const QByteArray &product = LauncherProductId);
    static QString hexOf(const Ed25519::PrivateKey &key);

    QString downloadPath() const;  // Temp/QuorvelSetup.exe in the test folder
    QString workFolder() const;    // where verified copies go
    void writeDownload(const QByteArray &bytes) const;
    // A request for the download, accepting publisherKey, announcing "1.0.0.2".
    InstallerVerifyRequest request() const;
    // Writes bytes as the download and verifies them with request().
    InstallerVerification verifyBytes(const QByteArray &bytes) const;
    // Names in the work folder (verified copies left behind).
    QStringList workFolderEntries() const;

    QTemporaryDir dir;
    Ed25519::PrivateKey publisherKey = Ed25519::PrivateKey::generate();
    Ed25519::PrivateKey otherKey = Ed25519::PrivateKey::generate();
    QByteArray payload;
};

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// Waits (generously) for a file that a started program writes, and reads it.
QByteArray waitForFile(const QString &path);
