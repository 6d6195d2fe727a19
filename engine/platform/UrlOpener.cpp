/*
 * Checks a link, records it and passes it to the installed handler, with one process-wide state
 * object behind the calls. open records a link before it looks for a handler, so the count and the
 * last link include links that nothing opened. The desktop handler starts a child process and
 * collects finished ones on its next call.
 */
#include "engine/platform/UrlOpener.h"

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/platform/Log.h"

extern char** environ;

namespace bh {

namespace {
struct UrlOpenerState {
    UrlOpener::Handler handler;
    uint64_t count = 0;
    std::string last;
    std::vector<pid_t> children;  // reaped on later calls
};
UrlOpenerState& openerState() {
    static UrlOpenerState s;
    return s;
}
constexpr size_t kMaxLinkBytes = 2048;
}  // namespace

bool UrlOpener::isSafeLink(std::string_view url) {
    if (url.size() < 9 || url.size() > kMaxLinkBytes) return false;
    // Bytes from 0x80 up fail too, so an internationalised host passes only in its ASCII form. An
    // embedded NUL also fails, so c_str() below covers the whole link.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    std::string text(url);
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = curl_url_set(u, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    // The strings are compared only once both gets have succeeded; one that was not fetched stays
    // null, which curl_free accepts.
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
         curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && std::string(scheme) == "https" &&
         host[0] != '\0';
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    // The link as written must begin with the scheme too (no leading "HTTPS:" tricks for a
    // handler that reads it differently).
    return ok && text.rfind("https://", 0) == 0;
}

bool UrlOpener::open(std::string_view url) {
    UrlOpenerState& s = openerState();
    if (!isSafeLink(url)) {
        Log::warning("refused to open a link that is not a plain https URL");
        return false;
    }
    ++s.count;
    s.last = std::string(url);
    if (!s.handler) {
        Log::warning("no link handler here; not opening " + s.last);
        return false;
    }
    if (s.handler(s.last)) return true;
    Log::warning("the link handler could not open " + s.last);
    return false;
}

void UrlOpener::setHandler(Handler handler) {
    openerState().handler = std::move(handler);
}

bool UrlOpener::openWithDesktopHandler(const std::string& url) {
    UrlOpenerState& s = openerState();
    for (auto it = s.children.begin(); it != s.children.end();) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running; a pid or an error means there is
        // nothing left to wait for, so the entry goes.
        if (waitpid(*it, &status, WNOHANG) != 0)
            it = s.children.erase(it);
        else
            ++it;
    }
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Zero means only that the child was started; its exit status is not part of the result.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    s.children.push_back(pid);
    return true;
}

uint64_t UrlOpener::openCount() {
    return openerState().count;
}

const std::string& UrlOpener::lastLink() {
    return openerState().last;
}

void UrlOpener::resetCounts() {
    openerState().count = 0;
    openerState().last.clear();
}

}  // namespace bh
