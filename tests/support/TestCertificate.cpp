/*
 * Makes a self-signed certificate with OpenSSL, keeps it and its key as PEM text, and turns that
 * text back into a TLS server context on request. The result holds only strings, so copies are
 * independent and each context is built anew from the text. While a certificate is being made,
 * check() throws on a failed step and the smart pointers free the key and certificate. The
 * loopback listener at the end is independent of all this and serves the test servers' sockets.
 */
#include "tests/support/TestCertificate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace bhtest {

namespace {

// Makes an OpenSSL free function part of the pointer's type, so the object is also freed when
// check() throws halfway.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

void addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as issuer and subject both, being its own issuer. The key
    // identifier is a hash of its public key, so the key must be set before extensions are added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "an extension");
    check(X509_add_ext(cert, ext, -1) == 1, "adding an extension");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

std::string pemOf(const std::function<int(BIO*)>& write) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(bio && write(bio.get()) == 1, "writing PEM");
    char* data = nullptr;
    long n = BIO_get_mem_data(bio.get(), &data);
    // data points into memory the BIO owns, so it is copied out before the BIO goes.
    return std::string(data, static_cast<size_t>(n));
}

}  // namespace

TestCertificate TestCertificate::make(const std::string& host) {
    return make(host, -3600, 2 * 24 * 3600);
}

TestCertificate TestCertificate::make(const std::string& host, long validFrom, long validUntil) {
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "making a key");
    CertPtr cert(X509_new());
    check(cert != nullptr, "a certificate");
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    check(X509_set_version(cert.get(), 2) == 1, "the version");
    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial) == 1, "a serial number");
    serial[0] &= 0x7f;  // positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    // Writes into the certificate's own serial number, so bn remains ours and is freed next.
    check(bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())), "the serial number");
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), validFrom);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), validUntil);
    check(X509_set_pubkey(cert.get(), key.get()) == 1, "the public key");
    // Belongs to the certificate: entries added to it land there directly, and it must not be
    // freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1,
                                     0) == 1,
          "the common name");
    // Copies the name, so it has to follow the common name above; issuer and subject are then
    // equal.
    check(X509_set_issuer_name(cert.get(), name) == 1, "the issuer");
    in_addr v4{};
    const bool isAddress = inet_pton(AF_INET, host.c_str(), &v4) == 1;
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    addExtension(cert.get(), NID_subject_alt_name, (isAddress ? "IP:" : "DNS:") + host);
    // Comes last because the signature covers the fields and extensions set above. Success is the
    // signature's size, not 1, hence the comparison with 0.
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

    TestCertificate out;
    out.host = host;
    out.certificatePem = pemOf([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); });
    out.privateKeyPem = pemOf([&](BIO* b) {
        // No cipher is given, so the key is written unencrypted and can be read back without a
        // passphrase.
        return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return out;
}

SSL_CTX* TestCertificate::serverContext() const {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    bool ok = ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
              SSL_CTX_use_PrivateKey(ctx, key) == 1;
    // The context holds references of its own by now, so these are released on success and on
    // failure alike; the X509 and key free functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("test certificate: the TLS server set-up failed");
    }
    return ctx;
}

int listenOnLoopback(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still zero, which lets the system choose a free one; getsockname then
    // puts the chosen port into addr.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace bhtest
