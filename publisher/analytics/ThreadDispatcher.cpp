/*
 * Collects actions from other threads and runs them in Update, in the order they were queued.
 * Enqueue and Update share one lock, which covers the queue and its flag but is released while an
 * action runs. A failing action is logged, sent to analytics if the gate is open, and does not
 * stop those behind it.
 */
#include "publisher/analytics/ThreadDispatcher.h"

#include <exception>
#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/analytics/Quillory_GA_Events.h"
#include "sdk/analytics/GameAnalytics.h"

void ThreadDispatcher::Enqueue(Action action) {
    std::lock_guard<std::mutex> guard(lock_);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty = false;
}

bool ThreadDispatcher::IsQueueEmpty() {
    std::lock_guard<std::mutex> guard(lock_);
    return adEventsQueueEmpty;
}

size_t ThreadDispatcher::queuedCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return adEventsQueue.size();
}

void ThreadDispatcher::clear() {
    std::lock_guard<std::mutex> guard(lock_);
    adEventsQueue.clear();
    adEventsQueueEmpty = false;
}

void ThreadDispatcher::Awake() {
    Instance = this;
}

void ThreadDispatcher::OnDestroy() {
    // Clears the reference only if it still points here, so a dispatcher that has since taken over
    // in Awake stays registered.
    if (Instance.get() == this) Instance = nullptr;
}

void ThreadDispatcher::Update() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (adEventsQueueEmpty) return;
    }
    // Drains until the queue is empty, including actions queued by the actions it runs. One that
    // queues itself again each time would keep Update from returning.
    while (true) {
        Action action;
        {
            // The flag is set under the same lock that Enqueue clears it under, so an action
            // queued between the last take and this check is never left behind.
            std::lock_guard<std::mutex> guard(lock_);
            if (adEventsQueue.empty()) {
                adEventsQueueEmpty = true;
                return;
            }
            action = std::move(adEventsQueue.front());
            adEventsQueue.pop_front();
        }
        std::string failure;
        try {
            // Called without the lock: std::mutex is not recursive, so an action that calls
            // Enqueue would otherwise block on its own thread. An empty std::function is skipped,
            // since calling it would throw.
            if (action) action();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (failure.empty()) continue;
        const std::string message = "Dispatcher : " + failure;
        bh::Log::error(message);
        if (Quillory_GA_Events::IsAuthrizedToSendData())
            ga::GameAnalytics::NewErrorEvent(ga::ErrorSeverity::Critical, message);
    }
}

BH_REGISTER_COMPONENT(ThreadDispatcher) {}
