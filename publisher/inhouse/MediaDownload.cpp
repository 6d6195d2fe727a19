/*
 * Runs the tries of one download as a single coroutine. Each try sends a request whose answer
 * lands in a shared slot, waits until the slot is filled, then lets `accept` judge the body. The
 * loop ends on an accepted body, on a refusal that would not change, or when the tries run out,
 * and the last outcome goes to `done`.
 */
#include "publisher/inhouse/MediaDownload.h"

#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"

namespace inhouse {

bh::Sequence downloadWithRetries(bh::Component& owner, std::string url, double timeoutSeconds,
                                 size_t maxBytes, std::function<bool()> stillWanted,
                                 std::function<bool(const std::string&, std::string&)> accept,
                                 std::function<void(Download)> done) {
    Download last;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        if (attempt > 0) co_await bh::waitRealSeconds(kBackoffSeconds[attempt]);
        // Asked after each wait, because a newer load may have started while this one was
        // suspended; leaving here skips `done`.
        if (!stillWanted()) co_return;
        auto answer = std::make_shared<std::optional<bh::HttpResponse>>();
        bh::HttpRequest request;
        request.url = url;
        request.timeoutSeconds = timeoutSeconds;
        request.maxBodyBytes = maxBytes;
        request.maxRedirects = 3;
        // A load stopped while waiting leaves its request to finish into `answer`, which
        // nobody reads any more.
        owner.world().system<bh::HttpClient>().send(
            std::move(request), [answer](bh::HttpResponse r) { *answer = std::move(r); });
        // The predicate holds a plain pointer: a temporary with a shared_ptr in a co_await
        // expression is released twice by g++ 12's coroutines.
        const std::optional<bh::HttpResponse>* slot = answer.get();
        co_await bh::waitUntil([slot] { return slot->has_value(); });
        if (!stillWanted()) co_return;
        bh::HttpResponse& r = **answer;
        // Starts afresh so that no earlier error survives. `retryable` is true again, so a body
        // that `accept` refuses gets another try.
        last = Download{};
        if (r.ok()) {
            std::string reason;
            if (accept(r.body, reason)) {
                last.ok = true;
                last.bytes = std::move(r.body);
                break;
            }
            last.error = reason;
        } else {
            // An answer that arrived with a bad status gives "status 404"; one that never
            // completed gives the client's own error text.
            last.error = r.completed() ? "status " + std::to_string(r.status) : r.errorText;
            last.retryable =
                r.error != bh::HttpError::BadRequest && r.error != bh::HttpError::TooLarge;
        }
        bh::Log::warning("[QL] media download " + std::to_string(attempt + 1) + " of " +
                         std::to_string(kMaxTries) + " failed: " + last.error);
        if (!last.retryable) break;
    }
    done(std::move(last));
}

}  // namespace inhouse
