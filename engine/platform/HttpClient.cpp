#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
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
// would read the whole bundle (some 150 certificates, tens of milliseconds) at every TLS
// handshake. The store is built once, then only read, by the clients' transfer threads'
// handshakes (X509_STORE look-ups are safe from several threads).
class SystemTrust {
  public:
    static SystemTrust& get() {
        static SystemTrust trust;
        return trust;
    }
    /// Blocks until the store is read (at once when it is).
    void wait() {
        std::lock_guard lock(mutex_);
        if (loading_.valid()) loading_.wait();
    }
    /// Blocks up to `milliseconds` for the store (tests and tools; never the frame loop).
    void waitFor(int milliseconds) {
        std::shared_future<X509_STORE*> loading;
        {
            std::lock_guard lock(mutex_);
            if (!loading_.valid()) return;
            loading = loading_;
        }
        loading.wait_for(std::chrono::milliseconds(milliseconds));
    }
    /// The store, or nullptr while it is still being read (or when it could not be made).
    X509_STORE* ready() {
        std::lock_guard lock(mutex_);
        return readyLocked();
    }
    /// Whether the reading has ended, with a store or without one. Tests may hold it back.
    bool settled() {
        if (held_) return false;
        std::lock_guard lock(mutex_);
        readyLocked();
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
                       // The folder is searched certificate by certificate during a handshake,
                       // which is cheap; only its look-up is set up here.
                       if (!path.empty()) X509_STORE_load_path(store, path.c_str());
                       ERR_clear_error();  // a missing bundle or folder leaves fewer trusted
                       return store;
                   }).share();
    }
    ~SystemTrust() {
        wait();  // a process that ends at once still has the reader running
        if (X509_STORE* s = ready()) X509_STORE_free(s);
    }
    X509_STORE* readyLocked() {
        if (!store_ && loading_.valid() &&
            loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            store_ = loading_.get();
            loading_ = {};
        }
        return store_;
    }

    std::mutex mutex_;
    std::shared_future<X509_STORE*> loading_;
    X509_STORE* store_ = nullptr;
    std::string path_;
    std::atomic<bool> held_ = false;
};

}  // namespace

// One request. Made by send() on the main thread, then the transfer thread's alone until its
// outcome is known and its libcurl handle freed, then the main thread's again.
struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Clock::time_point started;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool caFileUnreadable = false;

    ~Transfer() { release(); }
    void release() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        easy = nullptr;
        headers = nullptr;
    }
    void fail(HttpError e, const std::string& text) {
        response.error = e;
        response.errorText = std::string(toString(e)) + ": " + text;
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
    // The main thread's alone.
    RequestId nextId = 1;
    std::map<RequestId, Callback> open;              // callback not run yet, not cancelled
    std::vector<std::unique_ptr<Transfer>> refused;  // refused at send(), told at the next poll
    bool polling = false;

    // Shared with the transfer thread, under `mutex`.
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::vector<std::unique_ptr<Transfer>> incoming;  // sent, not yet taken by the thread
    std::vector<RequestId> cancelled;                 // to drop, wherever the thread has them
    std::vector<std::unique_ptr<Transfer>> finished;  // outcome known, handle freed
    bool stopping = false;

    // The transfer thread's alone (the multi handle is made before it starts; libcurl lets any
    // thread wake it).
    CURLM* multi = nullptr;
    std::thread thread;
    std::map<RequestId, std::unique_ptr<Transfer>> running;  // in libcurl's hands
    // Made, waiting for the system's certificates before they go to libcurl (the first
    // requests of a process only).
    std::vector<std::unique_ptr<Transfer>> waiting;

    /// Starts the transfer thread with the first request; false when the system has no thread
    /// to give (the request then fails as a transfer would, instead of throwing at the caller).
    bool startThread() {
        if (thread.joinable()) return true;
        try {
            thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    /// Hands `t` to the running transfer thread.
    void hand(std::unique_ptr<Transfer> t) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(t));
        }
        curl_multi_wakeup(multi);
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
    }

    // The transfer thread: takes new requests and cancellations, moves the transfers on, hands
    // back the ended ones, and sleeps in libcurl until a socket, one of libcurl's timers or the
    // main thread wakes it. Nothing here touches the world or runs a callback.
    void run() {
        std::vector<std::unique_ptr<Transfer>> ended;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> taken;
            std::vector<RequestId> drop;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                taken = std::move(incoming);
                incoming.clear();
                drop = std::move(cancelled);
                cancelled.clear();
            }
            for (auto& t : taken) waiting.push_back(std::move(t));
            for (RequestId id : drop) {
                std::erase_if(waiting, [id](auto& t) { return t->id == id; });
                if (auto it = running.find(id); it != running.end()) {
                    curl_multi_remove_handle(multi, it->second->easy);
                    running.erase(it);
                }
            }
            startWaiting(ended);
            if (!running.empty()) {
                int stillRunning = 0;
                curl_multi_perform(multi, &stillRunning);
                int left = 0;
                while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                    if (msg->msg != CURLMSG_DONE) continue;
                    Transfer* t = nullptr;
                    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                    auto it = t ? running.find(t->id) : running.end();
                    if (it == running.end()) continue;
                    const CURLcode code = msg->data.result;
                    curl_multi_remove_handle(multi, t->easy);
                    finish(*t, code);
                    ended.push_back(std::move(it->second));
                    running.erase(it);
                }
            }
            if (!ended.empty()) {
                {
                    std::lock_guard lock(mutex);
                    for (auto& t : ended) finished.push_back(std::move(t));
                }
                ended.clear();
                finishedOne.notify_all();
            }
            // Requests waiting for the certificates look again every 10 ms; otherwise libcurl
            // wakes for its own time-outs, a socket, or wakeup().
            curl_multi_poll(multi, nullptr, 0, waiting.empty() ? 1000 : 10, nullptr);
        }
        // Quitting: whatever is in flight is abandoned (CURLOPT_QUICK_EXIT: a name look-up
        // under way is left to end by itself rather than waited for).
        for (auto& [id, t] : running) curl_multi_remove_handle(multi, t->easy);
        running.clear();
        waiting.clear();
    }

    /// Starts the waiting requests once the certificates are read; fails those whose time-out
    /// passed first.
    void startWaiting(std::vector<std::unique_ptr<Transfer>>& ended) {
        if (waiting.empty()) return;
        const bool trusted = SystemTrust::get().settled();
        std::vector<std::unique_ptr<Transfer>> still;
        for (auto& t : waiting) {
            if (trusted) {
                if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                    t->release();
                    t->fail(HttpError::Transfer, "libcurl refused the request");
                    ended.push_back(std::move(t));
                    continue;
                }
                const RequestId id = t->id;
                running.emplace(id, std::move(t));
            } else if (std::chrono::duration<double>(Clock::now() - t->started).count() >=
                       t->request.timeoutSeconds) {
                t->release();
                t->fail(HttpError::Timeout, "the system's certificates were still being read");
                ended.push_back(std::move(t));
            } else {
                still.push_back(std::move(t));
            }
        }
        waiting = std::move(still);
    }

    /// The outcome of an ended transfer; frees its libcurl handle, so that the main thread
    /// gets plain data.
    static void finish(Transfer& t, CURLcode code) {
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
                detail = "the answer is larger than " + std::to_string(t.request.maxBodyBytes) +
                         " bytes";
            r.errorText = std::string(toString(r.error)) + ": " + detail;
        }
        t.release();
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
    impl_->stop();
    // What the thread never took still holds its libcurl handle; nothing uses the multi now.
    impl_->incoming.clear();
    impl_->finished.clear();
    impl_->refused.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->started = Clock::now();
    if (t->request.caFile.empty()) t->request.caFile = extraCaFile_;
    const RequestId id = t->id;
    impl_->open.emplace(id, std::move(done));

    auto refuse = [&](HttpError e, std::string text) {
        t->release();
        t->fail(e, text);
        impl_->refused.push_back(std::move(t));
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
    // No signals from libcurl's time-outs: it runs on a thread of the client's own.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A request dropped while its host name is being looked up (a cancel, the client going)
    // leaves the look-up's thread to end by itself instead of waiting for it.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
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
    // from the first client): they wait in the transfer thread, which starts them once the
    // certificates are there. Every later request finds them ready.
    if (!impl_->startThread()) return refuse(HttpError::Transfer, "no thread for the transfers");
    impl_->hand(std::move(t));
    return id;
}

bool HttpClient::cancel(RequestId id) {
    if (impl_->open.erase(id) == 0) return false;
    if (std::erase_if(impl_->refused, [id](auto& t) { return t->id == id; }) > 0) return true;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cancelled.push_back(id);
    }
    if (impl_->multi) curl_multi_wakeup(impl_->multi);
    return true;
}

size_t HttpClient::pendingCount() const {
    return impl_->open.size();
}

void HttpClient::poll() {
    if (impl_->polling) return;
    impl_->polling = true;
    std::vector<std::unique_ptr<Transfer>> ready = std::move(impl_->refused);
    impl_->refused.clear();
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& t : impl_->finished) ready.push_back(std::move(t));
        impl_->finished.clear();
    }
    std::sort(ready.begin(), ready.end(), [](auto& a, auto& b) { return a->id < b->id; });
    // A callback may send (its request is told at a later poll) or cancel one of the later
    // ones here, which then is no longer open and is skipped.
    for (auto& t : ready) {
        auto it = impl_->open.find(t->id);
        if (it == impl_->open.end()) continue;  // cancelled
        Callback done = std::move(it->second);
        impl_->open.erase(it);
        if (!done) continue;
        t->response.seconds = std::chrono::duration<double>(Clock::now() - t->started).count();
        try {
            done(std::move(t->response));
        } catch (const std::exception& e) {
            Log::error(std::string("HTTP: a request's callback failed: ") + e.what());
        } catch (...) {
            Log::error("HTTP: a request's callback failed");
        }
    }
    impl_->polling = false;
}

void HttpClient::holdSystemTrustForTests(bool held) {
    SystemTrust::get().hold(held);
}

void HttpClient::wait(int milliseconds) {
    if (!impl_->refused.empty() || impl_->open.empty()) return;
    if (!SystemTrust::get().settled()) {
        // Reading the certificates is the process starting, not the network: a run that steps
        // simulated time should not see it span simulated seconds.
        SystemTrust::get().waitFor(std::max(milliseconds, kTrustWaitMs));
        return;
    }
    std::unique_lock lock(impl_->mutex);
    impl_->finishedOne.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)),
                                [this] { return !impl_->finished.empty(); });
}

}  // namespace bh
