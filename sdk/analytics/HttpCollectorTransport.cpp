/*
 * Carries a collector request over the engine's HTTP client and turns the reply into the
 * collector's own response type.
 */
#include "sdk/analytics/HttpCollectorTransport.h"

#include "engine/platform/HttpClient.h"

namespace ga {

void HttpCollectorTransport::post(Request request, Done done) {
    bh::HttpRequest r;
    r.method = bh::HttpMethod::Post;
    r.url = std::move(request.url);
    r.headers = std::move(request.headers);
    r.body = std::move(request.body);
    r.timeoutSeconds = request.timeoutSeconds;
    r.maxBodyBytes = kMaxAnswerBytes;
    // The callback captures only `done`, not this object, so it does not need the transport to be
    // alive when the answer comes.
    world_.system<bh::HttpClient>().send(
        std::move(r), [done = std::move(done)](bh::HttpResponse h) {
            Response out;
            out.answered = h.completed();
            out.status = static_cast<int>(h.status);
            out.body = std::move(h.body);
            if (!out.answered) out.error = std::string(bh::toString(h.error)) + ": " + h.errorText;
            done(std::move(out));
        });
}

}  // namespace ga
