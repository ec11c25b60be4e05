/*
 * Makes a throwaway certificate authority and a server certificate signed by it for the given
 * names, and writes both as PEM files into a folder, unless files from an earlier run are there
 * and the server certificate is valid for at least a day more. testCertificate checks the names,
 * makes each P-256 key and certificate through newCertificate, adds the extensions, signs with the
 * authority's key and writes the files. Every OpenSSL failure passes through check and ends in
 * std::runtime_error, and the unique_ptr types free keys, certificates and streams on that path
 * too. The authority's key lives only in memory, so each new issue makes a new authority that
 * clients must trust again.
 */
#include "TestAuthority.h"

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace demo {
namespace {

// 365 days in seconds is 31,536,000; with the backdate, a certificate runs from an hour before it
// is made to a year after.
constexpr long validSeconds = 365L * 24 * 3600;
// A little before now, so that a clock a moment behind still takes the certificate.
constexpr long backdateSeconds = 3600;

// Turns a C free function into a unique_ptr deleter; for example, File closes its stream with
// std::fclose when it leaves scope, including when check throws.
template <auto Free> struct Freer {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Freer<X509_free>>;
using File = std::unique_ptr<FILE, Freer<std::fclose>>;

void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("cannot make the test certificate: " + what);
    }
}

Key newKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "no key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer and subject in the context let "hash" and "keyid" be worked out from the
    // certificates; without a config database, every value must be given literally.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1,
          "extension " + value);
    X509_EXTENSION_free(extension);
}

// A certificate of key named commonName, issued by issuer (itself when null) and signed with
// signer, before its extensions.
Certificate newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer) {
    Certificate certificate(X509_new());
    check(certificate != nullptr, "no certificate");
    X509* x = certificate.get();
    std::unique_ptr<BIGNUM, Freer<BN_free>> serial(BN_new());
    // 63 random bits keep the serial positive and within eight bytes; BN_RAND_TOP_ANY lets the top
    // bit be 0, so a serial may come out shorter.
    check(serial && BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(x)) != nullptr,
          "serial number");
    check(X509_set_version(x, 2) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(x), -backdateSeconds) &&
              X509_gmtime_adj(X509_getm_notAfter(x), validSeconds) && X509_set_pubkey(x, key) == 1,
          "validity");
    X509_NAME* name = X509_get_subject_name(x);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                     -1, 0) == 1,
          "name");
    check(X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    return certificate;
}

void sign(X509* certificate, EVP_PKEY* signer) {
    check(X509_sign(certificate, signer, EVP_sha256()) > 0, "signature");
}

// "IP:127.0.0.1,DNS:localhost" for the names; only addresses and host names pass.
std::string alternativeNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        unsigned char address[sizeof(in6_addr)];
        const bool ip = inet_pton(AF_INET, name.c_str(), address) == 1 ||
                        inet_pton(AF_INET6, name.c_str(), address) == 1;
        // Only letters, digits, dots and dashes pass as a host name, which also keeps commas and
        // colons out of the extension text built below.
        check(ip || (!name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789.-") == std::string::npos),
              "not a host name: " + name);
        text += (text.empty() ? "" : ",") + std::string(ip ? "IP:" : "DNS:") + name;
    }
    check(!text.empty(), "no names");
    return text;
}

File create(const std::filesystem::path& file, mode_t mode) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    check(fd >= 0, "cannot write " + file.string());
    File stream(::fdopen(fd, "w"));
    // The descriptor is closed here only when fdopen fails; otherwise the stream owns it, and
    // fclose closes both.
    if (!stream) {
        ::close(fd);
    }
    check(stream != nullptr, "cannot write " + file.string());
    return stream;
}

void writeCertificate(const std::filesystem::path& file, X509* certificate) {
    const File stream = create(file, 0644);
    check(PEM_write_X509(stream.get(), certificate) == 1, "cannot write " + file.string());
}

void writeKey(const std::filesystem::path& file, EVP_PKEY* key) {
    const File stream = create(file, 0600);
    check(PEM_write_PrivateKey(stream.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "cannot write " + file.string());
}

// The certificate in file is there and still valid for a day.
bool stillValid(const std::filesystem::path& file) {
    const File stream(std::fopen(file.c_str(), "r"));
    if (!stream) {
        return false;
    }
    const Certificate certificate(PEM_read_X509(stream.get(), nullptr, nullptr, nullptr));
    // A missing or unreadable file counts as not valid; X509_cmp_time is positive when notAfter
    // lies after now plus 24 hours.
    time_t tomorrow = time(nullptr) + 24 * 3600;
    return certificate && X509_cmp_time(X509_get0_notAfter(certificate.get()), &tomorrow) > 0;
}

} // namespace

ServerCertificate testCertificate(const std::filesystem::path& dir,
                                  const std::vector<std::string>& names) {
    const ServerCertificate files{dir / "authority.pem", dir / "server.pem",
                                  dir / "server-key.pem"};
    std::filesystem::create_directories(dir);
    // Reuse needs all three files; the expiry is read from the server certificate alone.
    if (std::filesystem::exists(files.authorityFile) && std::filesystem::exists(files.keyFile) &&
        stillValid(files.certificateFile)) {
        return files;
    }
    // The names are checked before any key is made, so an empty list throws here, before
    // names.front() is read below.
    const std::string alternatives = alternativeNames(names);
    const Key authorityKey = newKey();
    const Certificate authority =
        newCertificate(authorityKey.get(), "Kanshiro demo test authority", nullptr);
    addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The authority's subject key identifier is what "keyid" copies into the server's authority
    // key identifier, so it must be added before that line.
    addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash");
    sign(authority.get(), authorityKey.get());

    const Key serverKey = newKey();
    const Certificate server = newCertificate(serverKey.get(), names.front(), authority.get());
    addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), authority.get(), NID_subject_alt_name, alternatives);
    addExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid");
    // The extensions go in before signing, since the signature covers them.
    sign(server.get(), authorityKey.get());

    writeKey(files.keyFile, serverKey.get());
    writeCertificate(files.certificateFile, server.get());
    writeCertificate(files.authorityFile, authority.get());
    return files;
}

} // namespace demo
