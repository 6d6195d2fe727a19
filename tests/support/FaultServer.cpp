/*
 * Accepts connections on a loopback port and gives each one the single fault chosen at
 * construction. The constructor writes the certificate to a temporary folder, opens the socket and
 * starts the accept loop; the loop gives each connection a thread that runs the handshake, reads
 * the request and then switches on the fault. The threads share a stop flag, checked between short
 * waits, and two things under one mutex: the bytes received and the answers set per path. Shutting
 * down raises the flag, joins the accept thread, then the connection threads, and only then frees
 * the socket and TLS context they use.
 */
#include "tests/support/FaultServer.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bhtest {

// The switch has no default, so a compiler that checks enum switches can point out a new fault
// without a text; the last return serves values outside the enum.
const char* toString(Fault f) {
    switch (f) {
        case Fault::None:
            return "a valid answer";
        case Fault::Stall:
            return "no answer";
        case Fault::ServerError:
            return "5xx";
        case Fault::ClientError:
            return "4xx";
        case Fault::ResetMidBody:
            return "reset mid-body";
        case Fault::SlowDrip:
            return "slow drip";
        case Fault::Oversized:
            return "oversized body";
        case Fault::InvalidContent:
            return "invalid content";
        case Fault::NotHttp:
            return "not HTTP";
        case Fault::NotTls:
            return "not TLS";
        case Fault::RedirectToHttp:
            return "redirect to http";
    }
    return "?";
}

FaultServer::FaultServer(Fault fault, TestCertificate certificate)
    : fault_(fault), certificate_(std::move(certificate)) {
    // Writing to a socket the client has closed would otherwise end the whole test process; with
    // the signal ignored the write just fails. The setting holds for the process, not only for
    // this server.
    std::signal(SIGPIPE, SIG_IGN);
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-fault-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards tmpl holds the folder's real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("fault server: mkdtemp failed");
    folder_ = tmpl;
    caFile_ = folder_ + "/certificate.pem";
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // client can ask for its path.
    std::ofstream(caFile_) << certificate_.certificatePem;

    ctx_ = certificate_.serverContext();
    uint16_t port = 0;
    listenFd_ = bhtest::listenOnLoopback(port);
    port_ = port;
    // Started last, because the loop uses the socket and its connections use the TLS context.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

FaultServer::~FaultServer() {
    stop_ = true;
    // The accept thread goes first: once it has ended nothing can add to threads_, which has no
    // lock, while the next line walks it.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (std::thread& t : threads_) t.join();
    if (listenFd_ >= 0) close(listenFd_);
    SSL_CTX_free(ctx_);
    std::error_code ec;
    // The error_code form does not throw when the folder cannot be removed, which matters in a
    // destructor.
    std::filesystem::remove_all(folder_, ec);
}

std::string FaultServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void FaultServer::setAnswer(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard<std::mutex> g(mutex_);
    answers_[path] = {std::move(body), std::move(contentType)};
}

std::string FaultServer::received() const {
    std::lock_guard<std::mutex> g(mutex_);
    return received_;
}

// Sleeps in steps of 10 ms, so a stop is noticed at about that delay and not after the whole wait.
// False means the server is stopping and the caller should give up.
bool FaultServer::pause(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stop_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stop_;
}

void FaultServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit brings the loop back to check stop_ when nobody connects; a timeout (0)
        // and an error (-1) both just go round again.
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        // Ended threads stay in the list until the destructor joins them.
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

void FaultServer::serve(int fd) {
    // A read returns after 0.2 seconds without data, so the loops below can look at stop_.
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (fault_ == Fault::NotTls) {
        const char text[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
        [[maybe_unused]] ssize_t n = ::write(fd, text, sizeof text - 1);
        // Gives the client time to read the text before the socket closes under it.
        pause(0.2);
        close(fd);
        return;
    }
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    // Ends a connection on each path after SSL_new. Orderly sends the TLS close notice first;
    // without it the client sees the stream cut off. SSL_free leaves a descriptor given by
    // SSL_set_fd open, hence the close.
    auto finish = [&](bool orderly) {
        if (orderly) SSL_shutdown(ssl);
        SSL_free(ssl);
        close(fd);
    };
    // The handshake may take a few reads of 0.2 seconds each on a loaded machine.
    int accepted = -1;
    // A read that timed out shows up as WANT_READ and is tried again, so a silent client gets
    // about 50 x 0.2 = 10 seconds. Any other error, such as a client refusing the certificate,
    // ends the loop.
    for (int tries = 0; tries < 50 && !stop_; ++tries) {
        accepted = SSL_accept(ssl);
        if (accepted == 1) break;
        int err = SSL_get_error(ssl, accepted);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;
    }
    if (accepted != 1) return finish(false);

    // The request's headers (and whatever body came with them).
    std::string data;
    char buf[16384];
    // Only timed-out reads count as idle: 25 of them, about 5 seconds of silence in total, and the
    // fault is then played on whatever has arrived.
    for (int idle = 0; data.find("\r\n\r\n") == std::string::npos && idle < 25 && !stop_;) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<size_t>(n));
            continue;
        }
        int err = SSL_get_error(ssl, n);
        if (err != SSL_ERROR_WANT_READ) break;
        ++idle;
    }
    {
        std::lock_guard<std::mutex> g(mutex_);
        // Recorded before anything is answered, so a client holding its answer finds its request
        // in received().
        received_ += data;
    }
    std::string path = "/";
    // "GET /config.json HTTP/1.1" has spaces at 3 and 16, which gives the 12 characters of
    // "/config.json". Without a space the path stays "/".
    if (size_t sp = data.find(' '); sp != std::string::npos)
        path = data.substr(sp + 1, data.find(' ', sp + 1) - sp - 1);

    auto send = [&](const std::string& bytes) {
        return SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
    };
    // The length is passed apart from the body so that a fault can promise more than it sends.
    auto head = [](int status, const char* reason, size_t length, const char* type) {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
    };
    std::string valid = R"({"IsTestAds":false,"DelayBTWTwoInterstitials":31})";
    std::string validType = "application/json";
    {
        std::lock_guard<std::mutex> g(mutex_);
        if (auto it = answers_.find(path); it != answers_.end()) {
            valid = it->second.body;
            validType = it->second.contentType;
        }
    }
    switch (fault_) {
        case Fault::None: {
            // A path ending in /init gets the collector's answer here, ahead of one set for that
            // path.
            const std::string body =
                path.ends_with("/init") ? R"({"enabled":true,"server_ts":1700000000})" : valid;
            send(head(200, "OK", body.size(), validType.c_str()) + body);
            return finish(true);
        }
        case Fault::Stall:
            // Holds the connection open in silence; pause() turns false only when the server
            // stops.
            while (pause(0.1)) {
            }
            return finish(false);
        case Fault::ServerError:
            // The 11 is the length of "unavailable", as the 9 below is that of "not found"; change
            // text and number together.
            send(head(503, "Service Unavailable", 11, "text/plain") + "unavailable");
            return finish(true);
        case Fault::ClientError:
            send(head(404, "Not Found", 9, "text/plain") + "not found");
            return finish(true);
        case Fault::ResetMidBody: {
            // The default answer has 49 bytes: 4900 are promised and 20 sent, so the client is
            // still waiting for the body when the reset comes.
            send(head(200, "OK", valid.size() * 100, validType.c_str()) + valid.substr(0, 20));
            // A reset can discard data the client has not read yet, so the first bytes get a
            // moment to arrive.
            pause(0.05);
            // SO_LINGER with no time: close() sends a reset instead of an orderly end.
            linger l{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            return finish(false);
        }
        case Fault::SlowDrip: {
            std::string all = head(200, "OK", valid.size(), validType.c_str()) + valid;
            // The header drips too. The 49 bytes of the default body alone take about 24 seconds,
            // and a client that leaves or a server that stops ends it early.
            for (char c : all)
                if (!send(std::string(1, c)) || !pause(0.5)) return finish(false);
            return finish(true);
        }
        case Fault::Oversized: {
            const size_t total = 64u << 20;
            if (!send(head(200, "OK", total, "application/json") + "{\"IsTestAds\":\""))
                return finish(false);
            std::string chunk(64 * 1024, 'a');
            // 64 MB is 1024 chunks of 64 KB; a client that hangs up at its cap makes send() fail,
            // which ends the loop.
            for (size_t sent = 0; sent < total && !stop_; sent += chunk.size())
                if (!send(chunk)) break;
            return finish(false);
        }
        case Fault::InvalidContent: {
            const std::string page =
                "<!DOCTYPE html><html><head><title>Sign in to the network</title></head>"
                "<body><form action=\"/login\"><input name=\"room\"></form></body></html>";
            send(head(200, "OK", page.size(), "text/html") + page);
            return finish(true);
        }
        case Fault::NotHttp:
            send(std::string("\x16\x03\x01garbage that is no HTTP status line\r\n\r\n", 41));
            return finish(true);
        case Fault::RedirectToHttp: {
            // The target is this same port, so a client that does follow the redirect shows up as
            // one more in connections().
            std::string to = "http://127.0.0.1:" + std::to_string(port_) + path;
            send("HTTP/1.1 302 Found\r\nLocation: " + to +
                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return finish(true);
        }
        // Dealt with before the handshake; listed so that the switch names each fault.
        case Fault::NotTls:
            break;
    }
    finish(false);
}

}  // namespace bhtest
