/*
 * Connects the game's static event calls to a single collector client shared by the whole process.
 * Initialize() chooses the URL and transport, starts the client and records its component as
 * owner; after that only the owner's frame, pause and destroy callbacks reach the client.
 * setTransport() and setUrlOverride() are read by Initialize(), so they must be called before it,
 * and their values outlast shutdown().
 */
#include "sdk/analytics/GameAnalytics.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "sdk/analytics/HttpCollectorTransport.h"

namespace ga {

namespace {

// The client is handed the transport object, not its shared pointer, so clientTransport keeps that
// object alive even if setTransport() replaces `transport` meanwhile. Members are destroyed in
// reverse order, so the client goes before its transport.
struct Running {
    std::shared_ptr<CollectorTransport> transport;
    std::shared_ptr<CollectorTransport> clientTransport;  // the one the client was made with
    std::unique_ptr<CollectorClient> client;
    bh::Ref<GameAnalytics> owner;
    std::string urlOverride;
};

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
Running& running() {
    static Running r;
    return r;
}

}  // namespace

double GameAnalytics::now() const {
    return world().time().realtimeSinceStartup;
}

bool GameAnalytics::Initialize(const Keys& keys) {
    Running& r = running();
    // A second call keeps the running client and ignores the new keys, yet reports success.
    if (r.client) {
        bh::Log::warning("[GA] already initialised");
        return true;
    }
    CollectorSettings s;
    s.url = r.urlOverride.empty() ? collectorUrl : r.urlOverride;
    s.gameKey = keys.gameKey;
    s.secretKey = keys.secretKey;
    s.build = build;
    s.sendInterval = sendInterval;
    s.requestTimeout = requestTimeout;
    s.sessionTimeout = sessionTimeout;
    r.clientTransport =
        r.transport ? r.transport : std::make_shared<HttpCollectorTransport>(world());
    // Held locally until start() succeeds, so event calls never reach a client that failed to
    // start, and Initialize() can be tried again.
    auto client = std::make_unique<CollectorClient>(*r.clientTransport);
    std::string error;
    if (!client->start(bh::DataFolder::path() / kStoreFileName, std::move(s), now(), error)) {
        bh::Log::error("[GA] not started: " + error);
        r.clientTransport.reset();
        return false;
    }
    r.client = std::move(client);
    r.owner = this;
    return true;
}

void GameAnalytics::NewDesignEvent(std::string_view eventId) {
    if (auto& c = running().client) c->design(eventId);
}

void GameAnalytics::NewDesignEvent(std::string_view eventId, float value) {
    if (auto& c = running().client) c->design(eventId, static_cast<double>(value));
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view name) {
    if (auto& c = running().client) c->progression(status, name);
}

void GameAnalytics::NewErrorEvent(ErrorSeverity severity, std::string_view message) {
    if (auto& c = running().client) c->error(severity, message);
}

bool GameAnalytics::IsInitialized() {
    return running().client != nullptr;
}

CollectorClient* GameAnalytics::client() {
    return running().client.get();
}

void GameAnalytics::setTransport(std::shared_ptr<CollectorTransport> transport) {
    running().transport = std::move(transport);
}

void GameAnalytics::setUrlOverride(std::string url) {
    running().urlOverride = std::move(url);
}

// The client is stopped and destroyed before its transport is released. If the owner is already
// gone there is no clock to ask, and 0 is passed as the time.
void GameAnalytics::shutdown() {
    Running& r = running();
    if (!r.client) return;
    GameAnalytics* owner = r.owner.get();
    r.client->stop(owner ? owner->now() : 0);
    r.client.reset();
    r.clientTransport.reset();
    r.owner = nullptr;
}

void GameAnalytics::Update() {
    Running& r = running();
    // Without the owner test, a second component would drive the same client twice per frame.
    if (r.client && r.owner.get() == this) r.client->update(now());
}

void GameAnalytics::OnApplicationPause(bool paused) {
    Running& r = running();
    if (r.client && r.owner.get() == this) r.client->pause(paused, now());
}

void GameAnalytics::OnDestroy() {
    // Destroying a component that does not own the client leaves it running.
    if (running().owner.get() == this) shutdown();
}

BH_REGISTER_COMPONENT(GameAnalytics) {
    type.field("collectorUrl", &GameAnalytics::collectorUrl);
    type.field("build", &GameAnalytics::build);
    type.field("sendInterval", &GameAnalytics::sendInterval);
    type.field("requestTimeout", &GameAnalytics::requestTimeout);
    type.field("sessionTimeout", &GameAnalytics::sessionTimeout);
}

}  // namespace ga
