// The whole game's simulation as played at its busiest: the largest level (Level_05) with every
// area bought, run by its hired helpers (box worker, waiters) at full occupancy (each table's
// next group asked for as soon as its coin stack is collected, a second after it appears),
// the progress files written to a data folder on disk as in a real run. One frame is one world
// tick of 1/60 s; the figures cover the frames after fifty simulated minutes of warm-up (every
// pool at its peak):
//   mean and 99th-percentile simulation cost of a frame, heap allocations per frame (of the
//   main thread; the progress files' writer thread apart), resident memory (now and peak), and
//   headless speed as a multiple of real time.
//
//   bench_game                      the figures above, as a table and one JSON line
//   bench_game --warmup F --frames N [--walkers W --tweens T] --quiet
//                                   F warm-up frames then N frames, only the JSON line: what
//                                   `make bench-peer` runs to weigh CPU time per frame against
//                                   the peer engine (it subtracts a run with fewer frames, so
//                                   start-up and warm-up cancel out); --walkers and --tweens
//                                   top the level up to that many walking agents and running
//                                   tweens, the peer scene's counts
// The last line also gives the objects' state hash at the end: two builds that print the same
// hash simulated the same, which is how a speed-up shows that it changed nothing.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/Level5Scene.h"
#include "engine/core/Context.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/core/PoolingManager.h"
#include "game/core/ProductPooling_Coins.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/staff/Staff_Base.h"
#include "game/ui/UI_Handler.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Kilobytes of resident memory: now (VmRSS) or at the peak (VmHWM).
long residentKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

class BusiestLevel {
  public:
    explicit BusiestLevel(const std::filesystem::path& dataFolder) {
        bh::Log::setLevel(bh::LogLevel::Off);
        bh::PlayerPrefs::open(dataFolder);
        for (const char* key :
             {"BoxesPicked_Pref", "PickUp_CookedBurger_Pref", "DeliverBoxToCooker_Pref"})
            bh::PlayerPrefs::SetInt(key, 1);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        world_ = std::make_unique<bh::World>(context_, 7);
        bh::Object* levelObj = benchlevel::openLevel5(*world_);
        if (!levelObj) return;
        benchlevel::unlockEveryArea(*world_);
        benchlevel::addGameplayUi(*world_, *levelObj);
        world_->tick(kFrame);
        for (Table_Base* t : benchlevel::tables(*world_)) tables_.push_back({t, -1});
        int helpers = 0;
        world_->forEachObject([&](bh::Object& o) {
            if (o.getComponent<Staff_Base>()) ++helpers;
            return true;
        });
        ok = !tables_.empty() && helpers == 3 && LevelDataHolder_ForDatabase::Instance();
    }
    ~BusiestLevel() {
        world_.reset();
        bh::PlayerPrefs::close();
    }

    void frame() {
        const double now = world_->time().time;
        for (Table& t : tables_) {
            bh::Object* coins = t.table->coinStack();
            if (!coins) {
                t.stackSeen = -1;
                continue;
            }
            if (t.stackSeen < 0) t.stackSeen = now;
            if (now - t.stackSeen < 1.0) continue;
            CoinStackTrigger* trigger = coins->getComponent<CoinStackTrigger>();
            t.table->addCoinToPlayerCurrency();
            if (ProductPooling_Coins* pool =
                    PoolingManager::Instance()->coinPoolFor(trigger->coinStack_Type))
                pool->AddToFreePool(*coins);
            t.table->RequestNewCustomer();
        }
        for (size_t i = 0; i < extraWalkers_.size(); ++i) {
            bh::NavMeshAgent* a = extraWalkers_[i];
            if (!a->pathPending() && (!a->hasPath() || a->remainingDistance() < 0.5f))
                a->SetDestination(spots_[(i * 7 + ++walks_) % spots_.size()]);
        }
        world_->tick(kFrame);
    }
    /// Tops the level up to `walkers` walking agents and `tweens` running tweens, as the peer
    /// engine's scene has them: extra agents walking between the tables and the places the
    /// helpers stood, extra objects on looping out-quad moves.
    void addLoad(long walkers, long tweens) {
        std::vector<bh::Vec3> spots;
        for (const Table& t : tables_) spots.push_back(t.table->object().position());
        world_->forEachObject([&](bh::Object& o) {
            if (o.activeInHierarchy() && o.getComponent<bh::NavMeshAgent>())
                spots.push_back(o.position());
            return true;
        });
        bh::NavMesh& nav = world_->system<bh::NavMesh>();
        for (bh::Vec3& p : spots) nav.nearestPoint(p, p, 5.0f);
        spots_ = spots;
        bh::Object* levelObj = world_->findByPath("Level_05/Level");
        for (long have = census().walking; have < walkers && !spots_.empty(); ++have) {
            bh::Object& o = world_->createObject("ExtraWalker", levelObj);
            o.setPosition(spots_[static_cast<size_t>(have) % spots_.size()]);
            extraWalkers_.push_back(o.addComponent<bh::NavMeshAgent>());
        }
        auto& tw = world_->system<bh::Tweens>();
        for (long have = tw.activeCount(), i = 0; have < tweens; ++have, ++i) {
            bh::Object& o = world_->createObject("ExtraTweened", levelObj);
            o.localPosition = {static_cast<float>(i % 40), 3, static_cast<float>(i / 40)};
            tw.move(o, o.localPosition + bh::Vec3{0, 1, 0},
                    1.0f + static_cast<float>(i % 7) * 0.25f)
                .ease(bh::Ease::OutQuad)
                .loops(-1, bh::LoopType::Yoyo);
        }
    }
    /// The objects' state hash: equal across builds that simulate the same.
    uint64_t stateHash() const { return bh::hashObjects(*world_); }
    long groups() const {
        long n = 0;
        for (const Table& t : tables_) n += t.table->groupsDismissed();
        return n;
    }
    struct Census {
        long objects = 0, colliders = 0, triggers = 0, agents = 0, walking = 0;
        unsigned tweens = 0;
    };
    Census census() const {
        Census c;
        c.objects = static_cast<long>(world_->objectCount());
        world_->forEachObject([&](bh::Object& o) {
            if (!o.activeInHierarchy()) return true;
            for (const auto& comp : o.components()) {
                if (!comp->enabled()) continue;
                if (auto* col = dynamic_cast<bh::Collider*>(comp.get()))
                    ++(col->isTrigger ? c.triggers : c.colliders);
                if (auto* a = dynamic_cast<bh::NavMeshAgent*>(comp.get())) {
                    ++c.agents;
                    if (a->hasPath() && !a->isStopped()) ++c.walking;
                }
            }
            return true;
        });
        if (auto* t = world_->findSystem<bh::Tweens>()) c.tweens = t->activeCount();
        return c;
    }
    bool ok = false;

  private:
    struct Table {
        Table_Base* table;
        double stackSeen;
    };
    bh::Context context_;  // current from its making: the set-up above works on it
    std::unique_ptr<bh::World> world_;
    std::vector<Table> tables_;
    std::vector<bh::Vec3> spots_;
    std::vector<bh::NavMeshAgent*> extraWalkers_;
    size_t walks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long warmup = 50L * 60 * 60, frames = 36000, walkers = 0, tweens = 0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc)
            warmup = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--walkers") && i + 1 < argc)
            walkers = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--tweens") && i + 1 < argc)
            tweens = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
        else {
            std::fprintf(
                stderr,
                "usage: bench_game [--warmup FRAMES] [--frames N] [--walkers N] [--tweens N] "
                "[--quiet]\n");
            return 2;
        }
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-bench-game-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("bench_game: mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = tmpl;
    int rc = 0;
    {
        BusiestLevel level(folder);
        if (!level.ok) {
            std::fprintf(stderr,
                         "bench_game: Level_05 did not load with its tables, helpers and "
                         "progress holder\n");
            rc = 1;
        } else {
            for (long i = 0; i < warmup; ++i) level.frame();
            if (walkers > 0 || tweens > 0) {
                level.addLoad(walkers, tweens);
                for (int i = 0; i < 600; ++i) level.frame();  // the new walkers under way
            }
            const BusiestLevel::Census census = level.census();
            const long groupsBefore = level.groups();
            std::vector<double> cost(static_cast<size_t>(std::max(frames, 1L)));
            const double cpuBefore = cpuSeconds();
            const uint64_t allocsBefore = bench_thread_allocation_count();
            const uint64_t allAllocsBefore = bench_allocation_count();
            const auto wallBefore = std::chrono::steady_clock::now();
            for (long i = 0; i < frames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                level.frame();
                cost[static_cast<size_t>(i)] =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count();
            }
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore)
                    .count();
            const uint64_t allocs = bench_thread_allocation_count() - allocsBefore;
            const uint64_t otherAllocs = bench_allocation_count() - allAllocsBefore - allocs;
            const double cpu = cpuSeconds() - cpuBefore;
            const double n = static_cast<double>(std::max(frames, 1L));
            double mean = 0;
            for (long i = 0; i < frames; ++i) mean += cost[static_cast<size_t>(i)];
            mean /= n;
            std::vector<double> sorted(cost.begin(), cost.begin() + frames);
            std::sort(sorted.begin(), sorted.end());
            const double p99 =
                frames > 0 ? sorted[static_cast<size_t>(0.99 * static_cast<double>(frames - 1))]
                           : 0;
            const double maxCost = frames > 0 ? sorted.back() : 0;
            const double realtime = wall > 0 ? n * kFrame / wall : 0;
            const long rss = residentKb("VmRSS"), peak = residentKb("VmHWM");
            if (!quiet) {
                std::printf(
                    "bench_game: Level_05, every area bought, helpers at work, full "
                    "occupancy; %ld warm-up frames, %ld measured\n",
                    warmup, frames);
                std::printf(
                    "  objects %ld, colliders %ld, triggers %ld, agents %ld (%ld walking), "
                    "tweens %u\n",
                    census.objects, census.colliders, census.triggers, census.agents,
                    census.walking, census.tweens);
                std::printf("  frame cost       mean %.1f us, p99 %.1f us, max %.1f us\n", mean,
                            p99, maxCost);
                std::printf(
                    "  allocations      %.4f per frame, %llu in all (the writer thread: %.4f)\n",
                    static_cast<double>(allocs) / n, static_cast<unsigned long long>(allocs),
                    static_cast<double>(otherAllocs) / n);
                std::printf("  resident memory  %.1f MB (peak %.1f MB)\n", rss / 1024.0,
                            peak / 1024.0);
                std::printf("  speed            %.0fx real time (headless)\n", realtime);
                std::printf("  groups served    %ld\n", level.groups() - groupsBefore);
                std::printf("  state hash       %016llx (equal builds simulate the same)\n",
                            static_cast<unsigned long long>(level.stateHash()));
            }
            std::printf(
                "{\"bench\":\"bench_game\",\"warmup\":%ld,\"frames\":%ld,\"mean_us\":%.2f,"
                "\"p99_us\":%.2f,\"max_us\":%.2f,\"allocs_per_frame\":%.4f,\"allocs\":%llu,"
                "\"writer_allocs_per_frame\":%.4f,\"rss_kb\":%ld,\"peak_rss_kb\":%ld,"
                "\"realtime_x\":%.1f,"
                "\"cpu_us_per_frame\":%.2f,\"objects\":%ld,\"colliders\":%ld,"
                "\"triggers\":%ld,\"agents\":%ld,\"tweens\":%u,\"groups\":%ld,"
                "\"state_hash\":\"%016llx\"}\n",
                warmup, frames, mean, p99, maxCost, static_cast<double>(allocs) / n,
                static_cast<unsigned long long>(allocs), static_cast<double>(otherAllocs) / n, rss,
                peak, realtime, cpu * 1e6 / n, census.objects, census.colliders, census.triggers,
                census.agents, census.tweens, level.groups() - groupsBefore,
                static_cast<unsigned long long>(level.stateHash()));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return rc;
}
