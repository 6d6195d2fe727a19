#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <vector>

#include "engine/platform/Log.h"

namespace bh {

const char* toString(HttpError e) {
    switch (e) {
        case HttpError::None:
            return "none";
        case HttpError::BadRequest:
            return "bad request";
        case HttpError::Resolve:
            return "unknown host";
        case HttpError::Connect:
            return "no connection";
        case HttpError::Timeout:
            return "time-out";
        case HttpError::Tls:
            return "TLS failure";
        case HttpError::Redirect:
            return "redirect refused";
        case HttpError::TooLarge:
            return "answer too large";
        case HttpError::Transfer:
            return "transfer failed";
        case HttpError::Cancelled:
            return "cancelled";
    }
    return "?";
}

namespace {

// After the scene manager's operations (-1000), so that a scene loaded at the start of a frame
// already exists when a callback of the same frame looks for it.
constexpr int kHookOrder = -900;

using Clock = std::chrono::steady_clock;

// How long wait() waits for the system's certificates when requests wait for them.
constexpr int kTrustWaitMs = 10000;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(double seconds) {
    if (!(seconds > 0)) return 1;  // 0, negative and NaN: the shortest wait, never "no limit"
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 24.0 * 3600 * 1000));
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The URL's scheme and host, or false for a URL libcurl cannot parse.
bool splitUrl(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
         curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = lower(s);
        host = lower(h);
    }
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return ok;
}

bool isInvalidDomain(std::string host) {
    while (!host.empty() && host.back() == '.') host.pop_back();
    const std::string tld = "invalid";
    return host == tld ||
           (host.size() > tld.size() &&
            host.compare(host.size() - tld.size() - 1, std::string::npos, "." + tld) == 0);
}

// The system's trusted certificates, read once per process on a thread of its own. libcurl
// would read the whole bundle (some 150 certificates, tens of milliseconds) inside
// curl_multi_perform, on the main thread, at every TLS handshake: a hitch in the frame each
// time the configuration or an analytics batch is fetched. The store is built once, then only
// read, and only by the main thread's handshakes.
class SystemTrust {
  public:
    static SystemTrust& get() {
        static SystemTrust trust;
        return trust;
    }
    /// Blocks until the store is read (at once when it is).
    void wait() {
        if (loading_.valid()) loading_.wait();
    }
    /// Blocks up to `milliseconds` for the store (tests and tools; never the frame loop).
    void waitFor(int milliseconds) {
        if (loading_.valid()) loading_.wait_for(std::chrono::milliseconds(milliseconds));
    }
    /// The store, or nullptr while it is still being read (or when it could not be made).
    X509_STORE* ready() {
        if (!store_ && loading_.valid() &&
            loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            store_ = loading_.get();
        return store_;
    }
    /// Whether the reading has ended, with a store or without one. Tests may hold it back.
    bool settled() {
        if (held_) return false;
        ready();
        return !loading_.valid();
    }
    void hold(bool held) { held_ = held; }
    /// The folder of hashed certificates that libcurl would search, or "".
    const std::string& path() const { return path_; }

  private:
    SystemTrust() {
        initCurlOnce();
        // The places libcurl was built to trust (Debian: the bundle and /etc/ssl/certs).
        std::string file;
        if (CURL* e = curl_easy_init()) {
            char* value = nullptr;
            if (curl_easy_getinfo(e, CURLINFO_CAINFO, &value) == CURLE_OK && value) file = value;
            value = nullptr;
            if (curl_easy_getinfo(e, CURLINFO_CAPATH, &value) == CURLE_OK && value) path_ = value;
            curl_easy_cleanup(e);
        }
        loading_ = std::async(std::launch::async, [file, path = path_]() -> X509_STORE* {
            X509_STORE* store = X509_STORE_new();
            if (!store) return nullptr;
            if (!file.empty()) X509_STORE_load_file(store, file.c_str());
            // The folder is searched certificate by certificate during a handshake, which is
            // cheap; only its look-up is set up here.
            if (!path.empty()) X509_STORE_load_path(store, path.c_str());
            ERR_clear_error();  // a missing bundle or folder leaves fewer certificates trusted
            return store;
        });
    }
    ~SystemTrust() {
        wait();  // a process that ends at once still has the reader running
        if (X509_STORE* s = ready()) X509_STORE_free(s);
    }

    std::future<X509_STORE*> loading_;
    X509_STORE* store_ = nullptr;
    std::string path_;
    bool held_ = false;
};

}  // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Callback done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Clock::time_point started;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool caFileUnreadable = false;
    bool cancelled = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (t->response.body.size() + bytes > t->request.maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // libcurl stops with CURLE_WRITE_ERROR
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    // libcurl reads no certificates itself (CURLOPT_CAINFO and CURLOPT_CAPATH are unset): the
    // handshake gets the system's store, read once (SystemTrust), and a request with a file of
    // its own a store of its own, the system's trust and the file's certificates, so the extra
    // trust stays with that request.
    static CURLcode onSslContext(CURL*, void* sslContext, void* user) {
        auto* t = static_cast<Transfer*>(user);
        auto* ctx = static_cast<SSL_CTX*>(sslContext);
        X509_STORE* system = SystemTrust::get().ready();
        if (!system) return CURLE_SSL_CACERT_BADFILE;  // only when it could not be made
        if (t->request.caFile.empty()) {
            SSL_CTX_set1_cert_store(ctx, system);
            return CURLE_OK;
        }
        X509_STORE* own = X509_STORE_new();
        if (!own) return CURLE_OUT_OF_MEMORY;
        SSL_CTX_set_cert_store(ctx, own);  // the context owns it from here
        if (const std::string& folder = SystemTrust::get().path(); !folder.empty()) {
            // The system's folder of certificates under their subject hashes holds the same
            // trust as the bundle and is read only for the issuers a chain names.
            X509_STORE_load_path(own, folder.c_str());
        } else {
            STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(system);
            for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i)
                if (X509* cert = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i)))
                    X509_STORE_add_cert(own, cert);
        }
        ERR_clear_error();
        if (X509_STORE_load_file(own, t->request.caFile.c_str()) != 1) {
            ERR_clear_error();
            t->caFileUnreadable = true;
            return CURLE_SSL_CACERT_BADFILE;
        }
        return CURLE_OK;
    }

    HttpError errorFor(CURLcode code) const {
        switch (code) {
            case CURLE_OK:
                return HttpError::None;
            case CURLE_URL_MALFORMAT:
                return HttpError::BadRequest;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                return HttpError::Resolve;
            case CURLE_COULDNT_CONNECT:
                return HttpError::Connect;
            case CURLE_OPERATION_TIMEDOUT:
                return HttpError::Timeout;
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
                return HttpError::Tls;
            case CURLE_TOO_MANY_REDIRECTS:
            case CURLE_UNSUPPORTED_PROTOCOL:  // the URL's own scheme was checked before sending
                return HttpError::Redirect;
            case CURLE_FILESIZE_EXCEEDED:
                return HttpError::TooLarge;
            case CURLE_WRITE_ERROR:
                return tooLarge ? HttpError::TooLarge : HttpError::Transfer;
            default:
                return HttpError::Transfer;
        }
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> running;  // in libcurl's hands
    std::vector<std::unique_ptr<Transfer>> ready;            // outcome known, callback not run
    // Made, waiting for the system's certificates before they go to libcurl (the first
    // requests of a process only).
    std::vector<std::unique_ptr<Transfer>> waitingForTrust;
    bool polling = false;

    /// Hands `t` to libcurl, or, when it refuses, makes it a ready failure.
    void start(std::unique_ptr<Transfer> t) {
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            t->response.error = HttpError::Transfer;
            t->response.errorText =
                std::string(toString(HttpError::Transfer)) + ": libcurl refused the request";
            ready.push_back(std::move(t));
            return;
        }
        const RequestId id = t->id;
        running.emplace(id, std::move(t));
    }
    /// Starts the waiting requests once the certificates are read; fails those whose time-out
    /// passed first.
    void startWaiting() {
        if (waitingForTrust.empty()) return;
        const bool trusted = SystemTrust::get().settled();
        std::vector<std::unique_ptr<Transfer>> waiting = std::move(waitingForTrust);
        waitingForTrust.clear();
        for (auto& t : waiting) {
            if (trusted) {
                start(std::move(t));
            } else if (std::chrono::duration<double>(Clock::now() - t->started).count() >=
                       t->request.timeoutSeconds) {
                t->response.error = HttpError::Timeout;
                t->response.errorText = std::string(toString(HttpError::Timeout)) +
                                        ": the system's certificates were still being read";
                ready.push_back(std::move(t));
            } else {
                waitingForTrust.push_back(std::move(t));
            }
        }
    }
};

HttpClient::HttpClient(World& world) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    SystemTrust::get();  // starts reading the certificates, so they are ready by the first fetch
    impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::error("HTTP: libcurl could not start; every request will fail");
    world.addHook(Phase::Input, kHookOrder, [this] { poll(); });
}

HttpClient::~HttpClient() {
    for (auto& [id, t] : impl_->running)
        if (impl_->multi && t->easy) curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->running.clear();
    impl_->ready.clear();
    impl_->waitingForTrust.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->done = std::move(done);
    t->started = Clock::now();
    if (t->request.caFile.empty()) t->request.caFile = extraCaFile_;
    const RequestId id = t->id;

    auto refuse = [&](HttpError e, std::string text) {
        t->response.error = e;
        t->response.errorText = std::string(toString(e)) + ": " + text;
        impl_->ready.push_back(std::move(t));
        return id;
    };
    std::string scheme, host;
    if (!splitUrl(t->request.url, scheme, host))
        return refuse(HttpError::BadRequest, "malformed URL");
    if (scheme != "https" && !(scheme == "http" && t->request.allowPlainHttp))
        return refuse(HttpError::BadRequest, "the URL's scheme \"" + scheme + "\" is not allowed");
    if (isInvalidDomain(host))
        return refuse(HttpError::Resolve, host + " is in the .invalid domain");
    if (!impl_->multi) return refuse(HttpError::Transfer, "libcurl is not available");

    CURL* e = t->easy = curl_easy_init();
    if (!e) return refuse(HttpError::Transfer, "libcurl could not make a request");
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t->request.allowPlainHttp ? "http,https" : "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(t->request.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    const long total = milliseconds(t->request.timeoutSeconds);
    const long connect = t->request.connectTimeoutSeconds > 0
                             ? std::min(milliseconds(t->request.connectTimeoutSeconds), total)
                             : total;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connect);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<size_t>(t->request.maxBodyBytes, INT64_MAX)));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    for (auto& [name, value] : t->request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (t->request.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t->request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    }
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Transfer::onSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.get());
    if (!t->request.caFile.empty()) {
        // The extra trust must not leak into other requests: no TLS session to resume and no
        // connection kept for reuse.
        curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    // The first requests of a process may come before the certificates are read (some 25 ms
    // from the first client): they wait in the client, and the next polls start them, so the
    // frame that sends never waits for the disk. Every later request finds them ready.
    if (!impl_->waitingForTrust.empty() || !SystemTrust::get().settled()) {
        impl_->waitingForTrust.push_back(std::move(t));
        return id;
    }
    impl_->start(std::move(t));
    return id;
}

bool HttpClient::cancel(RequestId id) {
    auto& waiting = impl_->waitingForTrust;
    if (auto it =
            std::find_if(waiting.begin(), waiting.end(), [id](auto& t) { return t->id == id; });
        it != waiting.end()) {
        waiting.erase(it);
        return true;
    }
    if (auto it = impl_->running.find(id); it != impl_->running.end()) {
        curl_multi_remove_handle(impl_->multi, it->second->easy);
        impl_->running.erase(it);
        return true;
    }
    for (auto& t : impl_->ready)
        if (t && t->id == id && !t->cancelled) {
            t->cancelled = true;
            return true;
        }
    return false;
}

size_t HttpClient::pendingCount() const {
    size_t n = impl_->running.size() + impl_->waitingForTrust.size();
    for (auto& t : impl_->ready)
        if (t && !t->cancelled) ++n;
    return n;
}

void HttpClient::finish(Transfer& t, int curlCode) {
    const CURLcode code = static_cast<CURLcode>(curlCode);
    HttpResponse& r = t.response;
    r.error = t.errorFor(code);
    if (code == CURLE_OK) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        char* type = nullptr;
        if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            r.contentType = type;
    } else {
        r.body.clear();
        std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        if (t.caFileUnreadable) detail = "cannot read the trusted-certificate file";
        if (r.error == HttpError::TooLarge)
            detail =
                "the answer is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
        r.errorText = std::string(toString(r.error)) + ": " + detail;
    }
}

void HttpClient::poll() {
    if (impl_->polling) return;
    impl_->polling = true;
    impl_->startWaiting();
    if (!impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            auto it = t ? impl_->running.find(t->id) : impl_->running.end();
            if (it == impl_->running.end()) continue;
            finish(*t, msg->data.result);
            curl_multi_remove_handle(impl_->multi, t->easy);
            impl_->ready.push_back(std::move(it->second));
            impl_->running.erase(it);
        }
    }
    // Callbacks may send (their requests wait for the next poll) or cancel ready ones.
    std::vector<std::unique_ptr<Transfer>> ready = std::move(impl_->ready);
    impl_->ready.clear();
    std::sort(ready.begin(), ready.end(), [](auto& a, auto& b) { return a->id < b->id; });
    // Kept in impl_->ready while they run, so that cancel() can still reach the later ones.
    for (auto& t : ready) impl_->ready.push_back(std::move(t));
    const size_t count = impl_->ready.size();
    std::vector<std::unique_ptr<Transfer>> later;
    for (size_t i = 0; i < impl_->ready.size(); ++i) {
        if (i >= count) {
            later.push_back(std::move(impl_->ready[i]));
            continue;
        }
        Transfer* t = impl_->ready[i].get();
        if (t->cancelled || !t->done) continue;
        t->response.seconds = std::chrono::duration<double>(Clock::now() - t->started).count();
        t->cancelled = true;  // delivered: cancel() no longer finds it
        try {
            t->done(std::move(t->response));
        } catch (const std::exception& e) {
            Log::error(std::string("HTTP: a request's callback failed: ") + e.what());
        } catch (...) {
            Log::error("HTTP: a request's callback failed");
        }
    }
    impl_->ready = std::move(later);
    impl_->polling = false;
}

void HttpClient::holdSystemTrustForTests(bool held) {
    SystemTrust::get().hold(held);
}

void HttpClient::wait(int milliseconds) {
    if (!impl_->waitingForTrust.empty()) {
        // Reading the certificates is the process starting, not the network: a run that steps
        // simulated time should not see it span simulated seconds.
        SystemTrust::get().waitFor(std::max(milliseconds, kTrustWaitMs));
        return;
    }
    if (impl_->running.empty() || !impl_->multi) return;
    curl_multi_poll(impl_->multi, nullptr, 0, std::max(milliseconds, 0), nullptr);
}

}  // namespace bh
