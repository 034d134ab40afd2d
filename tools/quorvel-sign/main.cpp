// quorvel-sign: makes publisher key pairs and signs launcher installers (see README.md,
// "Installer signatures").
#include "platform/PosixFile.h"
#include "session/Ed25519.h"
#include "session/InstallerPayload.h"
#include "session/InstallerSignatureCheck.h"
#include "session/InstallerSigner.h"
#include "session/InstallerVerifier.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <fcntl.h>

#include <cstdio>

namespace {

const char Usage[] =
    "usage:\n"
    "  quorvel-sign keygen KEYFILE        new key pair; KEYFILE (owner-only) gets the private key,\n"
    "                                     the public key is printed as 64 hex digits\n"
    "  quorvel-sign pubkey KEYFILE        print the public key of a private key file\n"
    "  quorvel-sign sign --key KEYFILE --version A.B.C.D [--product ID] IN OUT\n"
    "                                     write IN followed by its signature trailer to OUT\n"
    "  quorvel-sign verify --pubkey HEX [--product ID] IN\n"
    "                                     check a signed installer and print its version\n"
    "The product id defaults to quorvel-launcher.\n";

// Errors go to stderr with exit status 1 while results go to stdout, so a script can capture a
// printed key without picking up messages. Returning the status lets a command end with one return
// statement.
int fail(const QString &message)
{
    QTextStream(stderr) << "quorvel-sign: " << message << "\n";
    return 1;
}

// Status 2 means that no command matched the arguments; fail() gives 1, also for options the
// parser rejects.
int usage()
{
    QTextStream(stderr) << Usage;
    return 2;
}

int keygen(const QString &keyFile)
{
    const Ed25519::PrivateKey key = Ed25519::PrivateKey::generate();
    QString error;
    if (!key.isValid())
        return fail(QStringLiteral("cannot generate a key"));
    // Saved before the public half is printed, so a failed save never leaves the user with a
    // public key whose private key was not stored.
    if (!key.save(keyFile, &error))
        return fail(error);
    QTextStream(stdout) << key.publicKey().toHex() << "\n";
    return 0;
}

int pubkey(const QString &keyFile)
{
    QString error;
    const Ed25519::PrivateKey key = Ed25519::PrivateKey::load(keyFile, &error);
    if (!key.isValid())
        return fail(error);
    QTextStream(stdout) << key.publicKey().toHex() << "\n";
    return 0;
}

int sign(const QString &keyFile, const QString &versionText, const QByteArray &product,
         const QString &in, const QString &out)
{
    // Checked first, so a mistyped version ends the command before the key file is read or the
    // signer is called.
    const auto version = InstallerTrailer::Version::parse(versionText);
    if (!version)
        return fail(QStringLiteral("the version must be four numbers of 0..65535, like 1.0.0.2"));
    QString error;
    const Ed25519::PrivateKey key = Ed25519::PrivateKey::load(keyFile, &error);
    if (!key.isValid())
        return fail(error);
    if (!signInstaller(key, {in, out, *version, product}, &error))
        return fail(error);
    return 0;
}

// Accepting a file takes two steps: the signature check yields the signed block, then the payload
// is hashed and compared with the digest in that block. Success is printed only after both.
int verify(const QString &publicKeyHex, const QByteArray &product, const QString &in)
{
    const QByteArray publicKey = Ed25519::publicKeyFromHex(publicKeyHex);
    if (publicKey.isEmpty())
        return fail(QStringLiteral("the public key must be 64 hexadecimal digits"));
    const PosixFile::Fd file = PosixFile::open(in, O_RDONLY);
    if (!file.isOpen())
        return fail(QStringLiteral("cannot open %1: %2").arg(in, PosixFile::lastError()));
    // The key list holds just the key from the command line, so the result depends on that key and
    // on no built-in one.
    const InstallerSignatureCheck check = checkInstallerSignature(file.get(), {publicKey}, product);
    if (check.refusal != InstallerRefusal::None)
        return fail(check.message);
    // The length comes from the block, so this must follow the signature check. Both steps read
    // through the same descriptor: replacing the file at that path in between does not change
    // which file is examined.
    const InstallerPayload::Digest digest = InstallerPayload::hashAndCopy(file.get(), check.block.payloadLength);
    // The outcome is tested as well as the digest, since a pass that did not complete has not
    // covered the whole payload.
    if (digest.outcome != InstallerPayload::Outcome::Complete || digest.sha512 != check.block.payloadSha512)
        return fail(QStringLiteral("The installer's content differs from what was signed."));
    QTextStream(stdout) << "good signature: " << QString::fromLatin1(check.block.productId) << " "
                        << check.block.version.text() << ", " << check.block.payloadLength << " bytes\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("private key file"), QStringLiteral("KEYFILE"));
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("installer version"),
                                           QStringLiteral("A.B.C.D"));
    const QCommandLineOption productOption(QStringLiteral("product"), QStringLiteral("product id"),
                                           QStringLiteral("ID"), QString::fromLatin1(LauncherProductId));
    const QCommandLineOption pubkeyOption(QStringLiteral("pubkey"), QStringLiteral("public key"), QStringLiteral("HEX"));
    parser.addOptions({keyOption, versionOption, productOption, pubkeyOption});
    // parse() only reports a bad option, where process() would print its own message and exit, so
    // the error keeps this tool's prefix and status.
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText());

    const QStringList args = parser.positionalArguments();
    // value(0) gives an empty string when there are no arguments; it matches no command and ends
    // in usage().
    const QString command = args.value(0);
    const QByteArray product = parser.value(productOption).toLatin1();
    // The sizes count the command word itself: "sign IN OUT" makes 3. An option that the chosen
    // command does not use is accepted and ignored.
    if (command == u"keygen" && args.size() == 2)
        return keygen(args[1]);
    if (command == u"pubkey" && args.size() == 2)
        return pubkey(args[1]);
    if (command == u"sign" && args.size() == 3 && parser.isSet(keyOption) && parser.isSet(versionOption))
        return sign(parser.value(keyOption), parser.value(versionOption), product, args[1], args[2]);
    if (command == u"verify" && args.size() == 2 && parser.isSet(pubkeyOption))
        return verify(parser.value(pubkeyOption), product, args[1]);
    return usage();
}
