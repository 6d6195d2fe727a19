#pragma once
// One HTTP request and its outcome, as bh::HttpClient (engine/platform/HttpClient.h) sends and
// answers it. Plain data; the defaults are the safe ones.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bh {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    /// Sent as given: {"Content-Type", "application/json"}.
    std::vector<std::pair<std::string, std::string>> headers;
    /// The body of a POST (bytes, sent as they are).
    std::string body;
    /// The whole transfer, connecting included, in seconds. Typical: 5 to 10.
    double timeoutSeconds = 10;
    /// Connecting alone (0: the whole time-out), in seconds.
    double connectTimeoutSeconds = 0;
    /// Answers whose body would be larger fail with HttpError::TooLarge. Bytes.
    size_t maxBodyBytes = 1 << 20;
    /// Redirects followed before HttpError::Redirect (0: a 3xx answer is the outcome). Only
    /// redirects to https URLs are ever followed.
    int maxRedirects = 0;
    /// Lets the URL itself be plain http (test endpoints of developer builds); off, only https.
    bool allowPlainHttp = false;
    /// A PEM file of certificates trusted on top of the system's (a test server's own). Empty:
    /// the client's extra file (HttpClient::setExtraCaFile), if any.
    std::string caFile;
};

enum class HttpError {
    None,        ///< an answer arrived (any status)
    BadRequest,  ///< refused before sending: malformed URL, scheme not allowed
    Resolve,     ///< the host name is unknown
    Connect,     ///< no connection (refused, unreachable)
    Timeout,     ///< the time-out passed first
    Tls,         ///< the TLS handshake failed: certificate or host name not trusted, ...
    Redirect,    ///< a redirect away from https, or too many redirects
    TooLarge,    ///< the body passed maxBodyBytes
    Transfer,    ///< the connection broke off or the answer was not HTTP
    Cancelled,   ///< the client went away first (never reported to a callback)
};

const char* toString(HttpError e);

struct HttpResponse {
    HttpError error = HttpError::None;
    /// One line for the log; empty when an answer arrived. Never holds the body.
    std::string errorText;
    /// The status of the final answer; 0 when none arrived.
    long status = 0;
    std::string body;
    std::string contentType;
    /// Wall-clock seconds from sending to the outcome.
    double seconds = 0;

    bool completed() const { return error == HttpError::None; }
    /// An answer with a 2xx status.
    bool ok() const { return completed() && status >= 200 && status < 300; }
};

}  // namespace bh
