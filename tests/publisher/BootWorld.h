#pragma once
// The boot scene in a world of its own, on a fresh data folder and a memory-only preference
// store, with the configuration fetched from a local HTTPS test server. Frames run at the
// headless frame time; while the network is in use they pause briefly, so a time-out of real
// seconds passes in a bounded number of frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/boot/BootProgress.h"
#include "publisher/boot/PublisherOptions.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "publisher/boot/Quillory.h"
#include "sdk/consent/TrackingConsent.h"
#include "tests/engine/platform/TempFolder.h"

namespace bhtest {

class BootWorld {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kFrame = 1.0 / 60.0;

    struct Setup {
        std::string configUrl;
        std::string caFile;
        bool termsAccepted = true;
        bool developerBuild = false;
        sdk::TrackingAuthorizationStatus consent = sdk::TrackingAuthorizationStatus::AUTHORIZED;
        /// Runs after the boot scene's objects woke, before its first frame.
        std::function<void(bh::World&)> beforeFirstFrame;

        Setup& url(std::string u) {
            configUrl = std::move(u);
            return *this;
        }
        Setup& trust(std::string f) {
            caFile = std::move(f);
            return *this;
        }
        Setup& terms(bool accepted) {
            termsAccepted = accepted;
            return *this;
        }
        Setup& developer(bool on) {
            developerBuild = on;
            return *this;
        }
        Setup& answer(sdk::TrackingAuthorizationStatus s) {
            consent = s;
            return *this;
        }
        Setup& before(std::function<void(bh::World&)> fn) {
            beforeFirstFrame = std::move(fn);
            return *this;
        }
    };

    explicit BootWorld(const TempFolder& data) : data_(data) {}
    ~BootWorld() {
        world.reset();
        bh::DataFolder::setDirectory({});
    }

    /// A start of the application on the current context (so that a log tap made before it
    /// sees every line): preferences dropped and read anew from the data folder's files.
    void open(const Setup& s) {
        world.reset();
        bh::PlayerPrefs::close();
        bh::PlayerPrefs::DeleteAll();
        bh::DataFolder::setDirectory(data_.path());
        if (s.termsAccepted) bh::PlayerPrefs::SetInt(PrivacyPolicyController::PolicyAgreedPref, 1);
        world = std::make_unique<bh::World>(bh::Context::current(), 1);
        world->system<QL::PublisherOptions>().configUrl = s.configUrl;
        world->system<QL::PublisherOptions>().developerBuild = s.developerBuild;
        world->system<bh::HttpClient>().setExtraCaFile(s.caFile);
        world->system<sdk::TrackingConsent>().answer = s.consent;
        auto& scenes = world->system<bh::SceneManager>();
        scenes.addSceneLoaded([this](bh::Scene& scene, bh::LoadMode) {
            if (scene.name() != "Game") return;
            ++gameLoads;
            if (gameLoadTime < 0) gameLoadTime = world->time().time;
        });
        auto boot = scenes.loadScene(0, bh::LoadMode::Single);
        ASSERT_TRUE(boot.ok()) << boot.error();
        if (s.beforeFirstFrame) s.beforeFirstFrame(*world);
        started = Clock::now();
    }

    void frame() {
        world->tick(kFrame);
        auto& http = world->system<bh::HttpClient>();
        if (http.pendingCount() > 0) http.wait(2);
    }
    /// Frames until `done`, at most `realLimit` wall-clock seconds.
    bool runUntil(const std::function<bool()>& done, double realLimit = 20) {
        auto end = Clock::now() + std::chrono::duration<double>(realLimit);
        while (!done()) {
            if (Clock::now() > end) return false;
            frame();
        }
        return true;
    }
    void runFor(double simSeconds) {
        double end = world->time().time + simSeconds - 1e-9;
        while (world->time().time < end) frame();
    }
    /// Frames until the configuration is settled and the game scene is in; the real seconds
    /// from opening to settling are kept in `secondsToSettle`.
    bool runUntilSettledAndInGame(double realLimit = 20) {
        bool ok = runUntil([&] { return controller() && controller()->settled(); }, realLimit);
        secondsToSettle = std::chrono::duration<double>(Clock::now() - started).count();
        return ok && runUntil([&] { return gameLoads > 0; }, realLimit);
    }

    QL_JSON_Controller* controller() const {
        auto all = world->findObjectsOfType<QL_JSON_Controller>(true);
        return all.empty() ? nullptr : all.front();
    }
    QL::Quillory* root() const { return QL::Quillory::Instance.get(); }
    const AdsNetworkData& live() const { return controller()->jsonObject(); }
    int initStarts() const { return root() ? root()->initStartCount() : 0; }
    std::string localCopy() const { return data_.read(QL_JSON_Controller::localFileName()); }
    bool hasLocalCopy() const { return data_.has(QL_JSON_Controller::localFileName()); }

    std::unique_ptr<bh::World> world;
    int gameLoads = 0;
    double gameLoadTime = -1;
    double secondsToSettle = 0;
    Clock::time_point started;

  private:
    const TempFolder& data_;
};

/// Keeps every log line (all levels) while alive, off standard error.
class AllLogLines {
  public:
    AllLogLines() {
        previous_ = bh::Log::level();
        bh::Log::setLevel(bh::LogLevel::Debug);
        bh::Log::setConsoleOutput(false);
        id_ = bh::Log::addSink([this](bh::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    ~AllLogLines() {
        bh::Log::removeSink(id_);
        bh::Log::setConsoleOutput(true);
        bh::Log::setLevel(previous_);
    }
    bool contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_ = 0;
    bh::LogLevel previous_ = bh::LogLevel::Error;
};

}  // namespace bhtest
