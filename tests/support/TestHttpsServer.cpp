/*
 * Serves HTTPS on loopback through cpp-httplib, records each request and answers it from a handler
 * or from a script kept per path. GET, POST, PUT and DELETE share one function, which copies the
 * request, gets the answer from next() and then delays, resets or sends it. One mutex guards the
 * recorded requests, the scripts, the handler and the stop flag. The destructor sets that flag and
 * wakes delayed answers before it stops the server and joins its thread, so that none of them
 * holds up the end.
 */
#include "tests/support/TestHttpsServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>

namespace bhtest {

namespace fs = std::filesystem;

// Ignores case, as HTTP header names do, and returns the first match. A missing header and an
// empty one both give an empty string.
std::string ReceivedRequest::header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

struct TestHttpsServer::Impl {
    std::unique_ptr<httplib::SSLServer> server;
};

TestHttpsServer::TestHttpsServer(Options options)
    : certificate_(TestCertificate::make(options.certificateHost)),
      impl_(std::make_unique<Impl>()) {
    // A client that gives up on a slow answer leaves the server writing into a closed socket.
    std::signal(SIGPIPE, SIG_IGN);

    std::string tmpl = (fs::temp_directory_path() / "bh-https-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("test server: mkdtemp failed");
    folder_ = tmpl;
    caFile_ = (folder_ / "server-certificate.pem").string();
    std::ofstream(caFile_) << certificate_.certificatePem;

    // Runs while the server object is being constructed, so certificate_ must be ready by then.
    // Returning false leaves the server invalid, which the is_valid() check below turns into an
    // exception.
    impl_->server = std::make_unique<httplib::SSLServer>([this](SSL_CTX& ctx) {
        BIO* certBio = BIO_new_mem_buf(certificate_.certificatePem.data(),
                                       static_cast<int>(certificate_.certificatePem.size()));
        BIO* keyBio = BIO_new_mem_buf(certificate_.privateKeyPem.data(),
                                      static_cast<int>(certificate_.privateKeyPem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        bool ok = cert && key && SSL_CTX_use_certificate(&ctx, cert) == 1 &&
                  SSL_CTX_use_PrivateKey(&ctx, key) == 1;
        // The context took its own references, so both are freed whether or not the set-up worked.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        return ok;
    });
    httplib::SSLServer& s = *impl_->server;
    if (!s.is_valid()) throw std::runtime_error("test server: the TLS set-up failed");
    // One request per connection, so that stopping never waits on an idle kept-alive client.
    s.set_keep_alive_max_count(1);

    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        for (auto& [k, v] : req.headers) r.headers.emplace(k, v);
        ScriptedAnswer a = next(r);
        // A stop during the delay becomes a reset, so the waiting client gets no late answer.
        if (a.delaySeconds > 0 && !sleepUnlessStopped(a.delaySeconds)) a.resetConnection = true;
        if (a.resetConnection) {
            // An abortive close: the client sees the connection end with no answer.
            int fd = req.ssl ? SSL_get_fd(req.ssl) : -1;
            if (fd >= 0) {
                // Linger with zero time makes the close send a reset; the shutdown stops traffic
                // both ways at once, before httplib closes the socket.
                linger l{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::shutdown(fd, SHUT_RDWR);
            }
            // Promises one byte and then fails to deliver it, so httplib gives up on the response
            // and does not complete an empty one.
            res.set_content_provider(1, "text/plain",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.status = a.status;
        for (auto& [k, v] : a.headers) res.set_header(k, v);
        if (!a.location.empty()) res.set_header("Location", a.location);
        if (a.chunked) {
            // httplib calls the provider after this function has returned, when the local answer
            // is gone, so the body lives on in the shared pointer.
            auto body = std::make_shared<std::string>(std::move(a.body));
            res.set_chunked_content_provider(
                a.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    // A body of 40000 bytes goes out as 16384, 16384 and 7232; the next call finds
                    // the offset at the end and finishes. An empty body finishes on the first
                    // call.
                    size_t n = std::min<size_t>(16 * 1024, body->size() - offset);
                    return sink.write(body->data() + offset, n);
                });
            return;
        }
        res.set_content(a.body, a.contentType);
    };
    // Matches each path, so requests for paths without a script reach next() as well and are
    // recorded there.
    const char* any = R"(.*)";
    s.Get(any, handle);
    s.Post(any, handle);
    s.Put(any, handle);
    s.Delete(any, handle);
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    // Bound and listening already: connections wait in the backlog until the loop accepts them.
    thread_ = std::thread([this] { impl_->server->listen_after_bind(); });
}

TestHttpsServer::~TestHttpsServer() {
    {
        // Set under the lock so that a delayed answer cannot check the flag, miss the change and
        // then sleep through the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    impl_->server->stop();
    if (thread_.joinable()) thread_.join();
    // Only after the join, since the thread runs inside this server object.
    impl_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

std::string TestHttpsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpsServer::answer(const std::string& path, ScriptedAnswer a) {
    // The last answer of a list repeats, so a list of one answers each request for the path.
    answerInTurn(path, {std::move(a)});
}

void TestHttpsServer::answerInTurn(const std::string& path, std::vector<ScriptedAnswer> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripts_[path] = std::move(answers);
    // A new script starts from its first answer, even if an earlier one for the path was partly
    // used.
    turns_[path] = 0;
}

void TestHttpsServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

ScriptedAnswer TestHttpsServer::next(const ReceivedRequest& r) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back(r);
        // A handler, once set, takes the place of the scripts for each path.
        if (!handler_) {
            auto it = scripts_.find(r.path);
            if (it == scripts_.end() || it->second.empty())
                return reply(404, "not found", "text/plain");
            size_t& turn = turns_[r.path];
            // With three answers, requests get numbers 0, 1, 2 and then 2 again for as long as
            // they come.
            const ScriptedAnswer& a = it->second[std::min(turn, it->second.size() - 1)];
            ++turn;
            return a;
        }
        // Copied so that it can be called without the lock: a handler may be slow, or may call
        // requests(), which takes the same mutex.
        handler = handler_;
    }
    return handler(r);
}

bool TestHttpsServer::sleepUnlessStopped(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex, so other requests go on meanwhile. It yields the flag's value,
    // so the result is true when the full time passed without a stop.
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return stopped_; });
}

std::vector<ReceivedRequest> TestHttpsServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t TestHttpsServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    // Adds 1 for each match. Requests are recorded before they are answered, so one still being
    // delayed counts too.
    for (auto& r : received_) n += r.path == path;
    return n;
}

}  // namespace bhtest
