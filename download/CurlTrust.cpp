#include "download/CurlTrust.h"

#include "download/CurlLibrary.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <sys/stat.h>

#include <mutex>

namespace {

// What a store was built from: a file's path with its identity, size and modification time,
// so that a bundle or extra file written anew or replaced is read again.
struct FileStamp {
    std::string Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified{};

    static FileStamp Of(const char *path)
    {
        FileStamp stamp;
        if (!path)
            return stamp;
        stamp.Path = path;
        struct stat info {};
        if (::stat(path, &info) == 0) {
            stamp.Device = info.st_dev;
            stamp.Inode = info.st_ino;
            stamp.Size = info.st_size;
            stamp.Modified = info.st_mtim;
        }
        return stamp;
    }
    bool operator==(const FileStamp &other) const
    {
        return Path == other.Path && Device == other.Device && Inode == other.Inode && Size == other.Size && Modified.tv_sec == other.Modified.tv_sec &&
               Modified.tv_nsec == other.Modified.tv_nsec;
    }
};

struct StoreKey {
    FileStamp Bundle;
    std::string Directory;
    FileStamp Extra;
    bool operator==(const StoreKey &) const = default;
};

// Adds every certificate of the PEM file to the store; false when none could be added.
bool AddAuthorities(X509_STORE *store, const std::string &file)
{
    BIO *bio = BIO_new_file(file.c_str(), "r");
    if (!bio)
        return false;
    int added = 0;
    while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        X509_free(cert);
    }
    ERR_clear_error(); // the end of the file reads as an error
    BIO_free(bio);
    return added > 0;
}

// The system's authorities (libcurl's bundle and folder) and the extra file's, with the
// flags libcurl gives its own stores. Null when the extra file holds no authority.
X509_STORE *BuildStore(const StoreKey &key)
{
    X509_STORE *store = X509_STORE_new();
    if (!store)
        return nullptr;
    if (!key.Bundle.Path.empty())
        X509_STORE_load_file(store, key.Bundle.Path.c_str());
    if (!key.Directory.empty())
        X509_STORE_load_path(store, key.Directory.c_str()); // looked up by hash when needed
    ERR_clear_error(); // a system without a bundle or folder trusts the extra file alone
    if (!key.Extra.Path.empty() && !AddAuthorities(store, key.Extra.Path)) {
        X509_STORE_free(store);
        return nullptr;
    }
    X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

// One store for every connection of the process: reading the system's bundle costs about
// 14 ms, which libcurl would otherwise spend on each new handle. OpenSSL's stores may be
// shared by contexts on several threads; the lock guards only the cache itself.
class SharedStore {
public:
    // The store for `key` with a reference for the caller, or null.
    X509_STORE *Get(const StoreKey &key)
    {
        std::lock_guard lock(Mutex);
        if (!Store || !(Key == key)) {
            X509_STORE *fresh = BuildStore(key);
            if (!fresh)
                return nullptr;
            if (Store)
                X509_STORE_free(Store);
            Store = fresh;
            Key = key;
        }
        X509_STORE_up_ref(Store);
        return Store;
    }

private:
    std::mutex Mutex;
    StoreKey Key;
    X509_STORE *Store = nullptr;
};

SharedStore &TheSharedStore()
{
    static SharedStore *store = new SharedStore; // lives as long as the process's transfers
    return *store;
}

// libcurl's own default bundle and folder, the same for every handle.
struct SystemLocations {
    std::string Bundle;
    std::string Directory;
};

const SystemLocations &DefaultLocations(const CurlLibrary &api, CURL *curl)
{
    static const SystemLocations locations = [&api, curl] {
        SystemLocations found;
        char *bundle = nullptr;
        char *directory = nullptr;
        if (api.EasyGetinfo(curl, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle)
            found.Bundle = bundle;
        if (api.EasyGetinfo(curl, CURLINFO_CAPATH, &directory) == CURLE_OK && directory)
            found.Directory = directory;
        return found;
    }();
    return locations;
}

// Puts the shared store into the connection's context in place of the empty one libcurl made.
CURLcode UseSharedStore(CURL *curl, void *sslCtx, void *userData)
{
    const SystemLocations &system = DefaultLocations(*CurlLibrary::Load(), curl); // loaded: a transfer runs
    const auto *extraFile = static_cast<const std::string *>(userData);
    const StoreKey key{FileStamp::Of(system.Bundle.empty() ? nullptr : system.Bundle.c_str()), system.Directory,
                       FileStamp::Of(extraFile->empty() ? nullptr : extraFile->c_str())};
    X509_STORE *store = TheSharedStore().Get(key);
    if (!store)
        return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set_cert_store(static_cast<SSL_CTX *>(sslCtx), store); // takes the reference
    return CURLE_OK;
}

} // namespace

namespace CurlTrust {

void Apply(const CurlLibrary &api, CURL *curl, const std::string &extraCaFile)
{
    api.EasySetopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    api.EasySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.EasySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl loads no file of its own; the context gets the process's shared store.
    DefaultLocations(api, curl);
    api.EasySetopt(curl, CURLOPT_CAINFO, nullptr);
    api.EasySetopt(curl, CURLOPT_CAPATH, nullptr);
    api.EasySetopt(curl, CURLOPT_SSL_CTX_FUNCTION, &UseSharedStore);
    api.EasySetopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<std::string *>(&extraCaFile));
}

} // namespace CurlTrust
