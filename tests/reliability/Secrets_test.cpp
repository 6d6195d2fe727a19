// No secret leaves the configuration: the game as shipped, run as a process at every log level
// with a configuration that holds known keys and ids (ad network keys and unit ids, the
// analytics keys, the store id), is searched everywhere those could surface: every line on the
// console (the log's output), every driver answer, every file in the data folder other than
// the configuration's own local copy, and every request that reached the configuration server
// and the analytics collector.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "publisher/boot/QL_JSON_Controller.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/CollectorServer.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestHttpsServer.h"

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `bunhouse --headless --driver` on `script`, its console (both streams) into `console`.
int runGame(const std::vector<std::string>& flags, const std::string& script,
            const fs::path& console, std::string& answers) {
    bhtest::GameProcess game(std::string(BUNHOUSE_BINARY_DIR) + "/app/bunhouse", flags,
                             console.string());
    std::istringstream lines(script);
    for (std::string command; std::getline(lines, command);) {
        if (game.ask(command).empty()) break;
        // Real time for the network between the simulated seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    answers = game.transcript;
    return game.finish();
}

class Secrets : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("bunhouse-secrets-" + std::string(GetParam()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        doc = bhtest::serverDocument("SECRET", 30);
        doc.GASeting.GA_GameKey_Android = gatest::kGameKey;
        doc.GASeting.GA_SecretKey_Android = gatest::kSecretKey;
        doc.GASeting.GA_SecretKey_IOS = "ios-secret-" + std::string(34, 'Q');
        doc.admobAdSetting.admobBanner = "ca-app-pub-SECRET-banner-5555";
        doc.appLovinSettings.BannerAdUnitId = "lovin-banner-unit-SECRET-0044";
        doc.appLovinSettings.AppOpenId = "lovin-app-open-unit-SECRET-0045";
        config.answer("/AdsNetworkData.json", bhtest::reply(200, doc.toJson()));
        std::ofstream(dir / "trusted.pem")
            << config.certificate().certificatePem << std::ifstream(collector.caFile()).rdbuf();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    AdsNetworkData doc;
    bhtest::TestHttpsServer config;
    gatest::CollectorServer collector;
};

TEST_P(Secrets, NoKeyOrIdShowsOutsideTheLocalCopyOfTheConfiguration) {
    std::vector<std::string> secrets = bhtest::secretsOf(doc);
    secrets.push_back(doc.GASeting.GA_SecretKey_IOS);
    secrets.push_back(doc.admobAdSetting.admobBanner);
    secrets.push_back(doc.appLovinSettings.BannerAdUnitId);
    secrets.push_back(doc.appLovinSettings.AppOpenId);

    const std::vector<std::string> flags = {"--data-dir",      (dir / "data").string(),
                                            "--config-url",    config.url("/AdsNetworkData.json"),
                                            "--analytics-url", collector.url(),
                                            "--ca-file",       (dir / "trusted.pem").string(),
                                            "--accept-terms",  "--log-level",
                                            GetParam()};
    // Boot, configuration, consent, analytics and the ad start-up, a level's start, and the
    // commands that read what the game holds.
    std::string script;
    for (int i = 0; i < 14; ++i) script += "run 1\n";
    script +=
        "config\nanalytics\nprefs\nfind QL_JSON_Controller\n"
        "get DontDestroyOnLoad/Quillory/QL_JSON_Controller QL_JSON_Controller\nquit\n";
    std::string answers;
    ASSERT_EQ(runGame(flags, script, dir / "console.txt", answers), 0) << answers;
    ASSERT_NE(answers.find("\"initialised\":true"), std::string::npos) << answers;

    const std::string console = contentsOf(dir / "console.txt");
    if (std::string(GetParam()) == "debug") {
        // The run did reach the points where a key could be logged.
        EXPECT_NE(console.find("[QL] API request - Received"), std::string::npos);
        EXPECT_NE(console.find("GA Initialize Successfully"), std::string::npos);
    }
    ASSERT_TRUE(fs::exists(dir / "data" / QL_JSON_Controller::localFileName()));
    std::vector<std::pair<std::string, std::string>> places = {
        {"the console", console},
        {"the driver's answers", answers},
        {"the requests to the configuration server",
         [&] {
             std::string all;
             for (const auto& r : config.requests()) {
                 all += r.method + " " + r.path + "\n" + r.body;
                 for (const auto& [name, value] : r.headers) all += name + ": " + value + "\n";
             }
             return all;
         }()},
    };
    // The collector's requests carry the game key in their path by the protocol, and the
    // signature made with the secret key, never the secret key itself.
    const std::string toCollector = collector.collector.everythingSeen();
    for (auto& e : fs::recursive_directory_iterator(dir / "data")) {
        if (!e.is_regular_file() || e.path().filename() == QL_JSON_Controller::localFileName())
            continue;
        places.emplace_back(e.path().filename().string(), contentsOf(e.path()));
    }
    int searched = 0;
    for (const auto& [where, text] : places) {
        for (const std::string& s : secrets) {
            ++searched;
            EXPECT_EQ(text.find(s), std::string::npos) << "\"" << s << "\" in " << where;
        }
    }
    for (const std::string& s : secrets) {
        if (s == gatest::kGameKey) continue;
        EXPECT_EQ(toCollector.find(s), std::string::npos) << "\"" << s << "\" sent";
    }
    std::printf(
        "log level %s: %zu secrets searched for in %zu places (%d searches), %zu bytes "
        "of console\n",
        GetParam(), secrets.size(), places.size() + 1, searched, console.size());
}

INSTANTIATE_TEST_SUITE_P(EveryLogLevel, Secrets,
                         ::testing::Values("debug", "warning", "error", "off"));

}  // namespace
