/*
 * Reads one HTTP request per TLS connection, passes it to the handler with the body bytes
 * untouched and writes back the handler's answer. The accept loop gives each connection a thread,
 * and the handler runs on those threads with no lock held, so it can be called several times at
 * once and must guard its own state. The destructor raises the stop flag, which also cuts delayed
 * answers short, and joins the threads before it frees the socket and TLS context.
 */
#include "tests/support/RawHttpsServer.h"

#include <openssl/err.h>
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

namespace gatest {

namespace {

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        default:
            return "Status";
    }
}

}  // namespace

RawHttpsServer::RawHttpsServer(Handler handler)
    : handler_(std::move(handler)), certificate_(bhtest::TestCertificate::make("127.0.0.1")) {
    std::signal(SIGPIPE, SIG_IGN);
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-collector-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("collector: mkdtemp failed");
    folder_ = tmpl;
    caFile_ = folder_ + "/collector-certificate.pem";
    std::ofstream(caFile_) << certificate_.certificatePem;

    ctx_ = certificate_.serverContext();
    uint16_t port = 0;
    listenFd_ = bhtest::listenOnLoopback(port);
    port_ = port;
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

RawHttpsServer::~RawHttpsServer() {
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    {
        // The accept loop takes this lock to add a thread, so it has to be joined before. The
        // connection threads never take it, so joining them while holding it cannot deadlock.
        std::lock_guard<std::mutex> g(threadsMutex_);
        for (std::thread& t : connections_) t.join();
    }
    if (listenFd_ >= 0) close(listenFd_);
    SSL_CTX_free(ctx_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string RawHttpsServer::url() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

bool RawHttpsServer::sleepUnlessStopped(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stop_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stop_;
}

void RawHttpsServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> g(threadsMutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void RawHttpsServer::serve(int fd) {
    // A client silent for 5 seconds makes a read fail, and a failed read here drops the connection
    // without a retry.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    auto finish = [&](bool orderly) {
        if (orderly) SSL_shutdown(ssl);
        SSL_free(ssl);
        close(fd);
    };
    if (SSL_accept(ssl) != 1) return finish(false);

    std::string data;
    char buf[16384];
    size_t headerEnd = std::string::npos;
    // The headers may come in several pieces, and the last piece may already hold the start of the
    // body. The size is checked before appending, so data stays within 65536 + 16384 bytes.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0 || data.size() > 65536) return finish(false);
        data.append(buf, static_cast<size_t>(n));
    }
    RawRequest request;
    size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    // For "POST /init HTTP/1.1" the spaces are at 4 and 10, so the path is the 5 characters from 5
    // on. A line with a single space has sp1 equal to sp2 and is dropped.
    size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 <= sp1) return finish(false);
    request.method = line.substr(0, sp1);
    request.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // The last header's line ends exactly at headerEnd, so the search for its end succeeds and pos
    // then passes headerEnd. With no headers at all the loop does not run.
    for (size_t pos = lineEnd + 2; pos < headerEnd;) {
        size_t end = data.find("\r\n", pos);
        std::string h = data.substr(pos, end - pos);
        pos = end + 2;
        size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::string name = h.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t v = h.find_first_not_of(' ', colon + 1);
        // Spaces before the value are dropped, and a name sent twice keeps its last value.
        request.headers[name] = v == std::string::npos ? "" : h.substr(v);
    }
    size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end())
        length = std::stoul(it->second);
    // Checked on the announced length, before the rest of the body is read into memory.
    if (length > kMaxBody) return finish(false);
    request.body = data.substr(headerEnd + 4);
    // Starts from what came along with the headers; a client that stops short of its announced
    // length never reaches the handler.
    while (request.body.size() < length) {
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return finish(false);
        request.body.append(buf, static_cast<size_t>(n));
    }

    RawAnswer answer = handler_(request);
    // Only this connection's thread waits. The delay comes before the check for status 0, so a cut
    // can be delayed as well.
    if (answer.delaySeconds > 0 && !sleepUnlessStopped(answer.delaySeconds)) return finish(false);
    if (answer.status == 0) return finish(false);
    std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      answer.body;
    SSL_write(ssl, out.data(), static_cast<int>(out.size()));
    finish(true);
}

}  // namespace gatest
