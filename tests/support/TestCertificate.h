#pragma once
// A self-signed certificate and its key, made at run time for a test server: nothing secret is
// kept in the repository, and every run has its own.
//
//   bhtest::TestCertificate cert = bhtest::TestCertificate::make("127.0.0.1");
//   cert.certificatePem  // trust this (HttpRequest::caFile, --ca-file) to reach the server
//
// The certificate names `host` both as its common name and as its subject alternative name (an
// IP address entry for a dotted address, else a DNS entry), so a client that verifies the host
// accepts it for that host only. It is its own issuer (a CA certificate), valid from an hour
// ago for two days.
#include <cstdint>
#include <string>

struct ssl_ctx_st;  // OpenSSL's SSL_CTX

namespace bhtest {

struct TestCertificate {
    std::string host;
    std::string certificatePem;
    std::string privateKeyPem;

    /// Makes a fresh P-256 key and certificate; throws std::runtime_error when OpenSSL fails.
    static TestCertificate make(const std::string& host);
    /// The same, valid from `validFrom` to `validUntil` seconds from now (both negative: a
    /// certificate that has expired).
    static TestCertificate make(const std::string& host, long validFrom, long validUntil);

    /// A TLS server context that presents this certificate (the caller frees it with
    /// SSL_CTX_free); throws std::runtime_error when OpenSSL refuses it.
    ssl_ctx_st* serverContext() const;
};

/// A listening TCP socket on 127.0.0.1 at a port the system picks (written to `port`); throws
/// std::runtime_error when there is none.
int listenOnLoopback(uint16_t& port);

}  // namespace bhtest
