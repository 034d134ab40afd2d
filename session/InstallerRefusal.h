// Why a downloaded installer is not run.
#pragma once

#include <QString>

// Why an installer was refused; None when it was accepted.
enum class InstallerRefusal {
    None,
    NoPublisherKey,     // the build accepts no key: updates are never run
    BadPublisherKey,    // a configured key is not 64 hexadecimal digits
    Unreadable,         // the file cannot be opened, read or is not a regular file
    NoTrailer,          // no signature trailer at the very end (unsigned, cut short, extended)
    UnsupportedFormat,  // a trailer of another format version, or a malformed signed block
    UnknownKey,         // signed with a key this build does not accept
    BadSignature,       // signature does not verify: block, signature or key id changed
    Truncated,          // shorter than the signed payload plus trailer
    Extended,           // longer than the signed payload plus trailer
    ContentChanged,     // payload differs from the signed digest
    WrongProduct,       // signed for another product
    WrongVersion,       // signed version differs from the announced one
    NotNewer,           // signed version is not newer than the running launcher (no rollback)
    CopyFailed,         // the verified copy could not be written
};

// A result of type Result (with refusal and message fields) that refuses the installer.
template <typename Result> Result refusedInstaller(InstallerRefusal refusal, const QString &message)
{
    Result result;
    result.refusal = refusal;
    result.message = message;
    return result;
}
