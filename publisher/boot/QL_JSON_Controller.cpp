/*
 * Chooses a configuration endpoint, fetches the document and settles on one live configuration
 * before starting the publisher layer. Start() prepares the URL and the file path, GetRequest()
 * sends, and onAnswer() parses, retries or gives up, handing a document or nothing to
 * ServerSideCallbackReceiver(). That applies the document, or a local or built-in one in its
 * place, and then calls InitStart(). The live document is reached through jsonObject(), so
 * loading, saving and the forced test flag all work on the same object, and settled_ lets one
 * outcome through.
 */
#include "publisher/boot/QL_JSON_Controller.h"

#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/boot/FileHandler.h"
#include "publisher/boot/PublisherOptions.h"
#include "publisher/boot/Quillory.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kApplicationVersion = "1.0.0";
constexpr const char* kApplicationId = "com.quillory.bunhouse";
/// A configuration document is a few kilobytes; anything past this is not one.
constexpr size_t kMaxBodyBytes = 256 * 1024;
/// The local copy holds an accepted body written out again (every field, compact), never much
/// more than kMaxBodyBytes: a larger file is not one, and is not read whole into memory.
constexpr size_t kMaxCopyBytes = 4 * kMaxBodyBytes;
/// Redirects followed (to https only) before the fetch counts as failed.
constexpr int kMaxRedirects = 3;

const char* flagText(bool b) {
    return b ? "True" : "False";
}

std::string machineName() {
    utsname u{};
    // uname() returns non-zero on failure; otherwise the result is the system and the machine,
    // such as "Linux x86_64".
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.machine;
}
}  // namespace

AdsNetworkData& QL_JSON_Controller::jsonObject() {
    // The owner is looked up on each call, so a reference kept from before AssignAdIds existed
    // would point at the controller's own document, not the live one.
    if (AssignAdIds* ads = AssignAdIds::Instance()) return ads->adsNetwork();
    return ownDocument_;
}

void QL_JSON_Controller::Start() {
    // Stops a second run, a duplicate that is not the singleton's instance, and an object already
    // on its way to being destroyed, so none of them sends a request.
    if (started_ || Instance() != this || object().isDestroyPendingInHierarchy()) return;
    started_ = true;
    // Copied before anything can replace the live document; ReadDataFromLocalMemory() goes back to
    // this copy when there is no usable file.
    builtIn_ = jsonObject();
    GitPath = adIdsLinkHolder.GitPath;
    auto& options = world().system<QL::PublisherOptions>();
    // The command line wins over the scene's link. This has to be settled before
    // Initialize_QL_API(), which copies GitPath into the request settings.
    if (!options.configUrl.empty()) {
        GitPath = options.configUrl;
        bh::Log::debug("[QL] the live configuration URL comes from the command line");
    }
    const int testFile = bh::PlayerPrefs::GetInt(AdsTestFilePref, 0);
    // Both the stored preference and a developer build are needed for the test endpoint; a release
    // build with the preference set gets a warning and the live URL.
    if (testFile != 0 && options.developerBuild) {
        isTesting = true;
        apiSource = APISource::LocalServer;
        Current_API_URL = API_URL::LocalServer_DontUse;
    } else {
        if (testFile != 0)
            bh::Log::warning(
                "[QL] \"AdsTestFile\" asks for the test configuration; a release "
                "build always uses the live one");
        isTesting = false;
        Current_API_URL = API_URL::QL_WhenLive;
    }
    Initialize_QL_API();
}

void QL_JSON_Controller::Initialize_QL_API() {
    bh::Log::debug("[QL] Initialize_QL_API");
    // The order matters: the file path and the URL are set before the request goes out, since its
    // outcome may read or write the local copy.
    SetFileSaveAddress();
    Initialize_API_URL_Perms();
    AppsFlyerIsReady();
}

void QL_JSON_Controller::SetFileSaveAddress() {
    const fs::path folder = bh::DataFolder::path();
    FilePath = (folder / localFileName()).string();
    // Clears temporary files left beside the local copy before this run reads or writes it.
    bh::DataFolder::removeLeftoverTemporaries(folder, localFileName());
}

void QL_JSON_Controller::Initialize_API_URL_Perms() {
    aPI_Variables.appVersion = kApplicationVersion;
    aPI_Variables.package = kApplicationId;
    aPI_Variables.deviceModel = machineName();
    bh::Log::debug("DataFrom_Drive");
    aPI_Variables.apiUrl = Set_apiUrl_Path(Current_API_URL);
}

std::string QL_JSON_Controller::Set_apiUrl_Path(API_URL url) {
    if (url == API_URL::LocalServer_DontUse) {
        aPI_Variables.apiUrl = LocalServerPath;
        bh::Log::debug("DataFrom_LocalServer_A");
    } else {
        // Any value other than the test endpoint becomes the live one, and the corrected value is
        // stored in Current_API_URL for the later checks.
        url = API_URL::QL_WhenLive;
        aPI_Variables.apiUrl = GitPath;
        bh::Log::debug("DataFrom_LiveServer_A");
    }
    Current_API_URL = url;
    return aPI_Variables.apiUrl;
}

void QL_JSON_Controller::AppsFlyerIsReady() {
    bh::Log::debug("AppsFlyerIsReady_A");
    // The request can outlive this component, so the callback holds a Ref and drops the outcome if
    // the controller is gone.
    bh::Ref<QL_JSON_Controller> self(this);
    GetRequest([self](std::optional<AdsNetworkData> doc) {
        if (self) self->ServerSideCallbackReceiver(std::move(doc));
    });
}

std::string QL_JSON_Controller::sourceName() const {
    return Current_API_URL == API_URL::LocalServer_DontUse ? "the test server" : "the live server";
}

void QL_JSON_Controller::GetRequest(Callback callback) {
    bh::Log::debug("[QL] trying to get a successful api response");
    std::string url;
    if (Current_API_URL == API_URL::LocalServer_DontUse) {
        url = LocalServerPath;
        bh::Log::debug("GetRequest_B");
    } else {
        url = GitPath;
        bh::Log::debug("GetRequest_A");
        bh::Log::debug("DataFrom_Server_B");
    }
    Current_URL = url;
    bh::Log::debug("[QL] apiUrl=" + url);

    bh::HttpRequest request;
    request.url = url;
    // timeout is a registered field, so data may set it to anything: 0 becomes 1 second and 120
    // becomes 30.
    request.timeoutSeconds = std::clamp(aPI_Variables.timeout, 1, 30);
    request.maxBodyBytes = kMaxBodyBytes;
    request.maxRedirects = kMaxRedirects;
    // Plain http needs the test endpoint and a developer build together; the live URL does not get
    // it even in a developer build.
    request.allowPlainHttp = Current_API_URL == API_URL::LocalServer_DontUse &&
                             world().system<QL::PublisherOptions>().developerBuild;
    fetching_ = true;
    // Counts requests sent, so a first try and its retry make 2.
    ++attempts_;
    bh::Ref<QL_JSON_Controller> self(this);
    world().system<bh::HttpClient>().send(
        std::move(request), [self, callback = std::move(callback)](bh::HttpResponse r) {
            if (QL_JSON_Controller* c = self.get()) c->onAnswer(std::move(r), callback);
        });
}

void QL_JSON_Controller::onAnswer(bh::HttpResponse r, const Callback& callback) {
    // Cleared first for all outcomes; a retry sets it again in GetRequest().
    fetching_ = false;
    if (r.ok()) {
        bh::Log::debug("[QL] API request - Received: from " + sourceName() + ", status " +
                       std::to_string(r.status) + ", " + AdsNetworkData::fingerprint(r.body));
        AdsNetworkData doc;
        AdsNetworkData::ReadResult read = AdsNetworkData::parse(r.body, doc);
        for (const std::string& field : read.defaulted)
            bh::Log::warning("[QL] configuration field " + field + "; it takes its default");
        // A body that arrived but was rejected is not retried: the callback gets nothing, which
        // leads to the local copy.
        if (!read.accepted) {
            aPI_Variables.apiText.clear();
            bh::Log::warning(
                "[QL] Got a Successful response from the API but still something went wrong - " +
                read.reason);
            callback(std::nullopt);
            return;
        }
        // Stored before the callback runs, because apply() logs the fingerprint of apiText. The
        // body is moved, so r.body must not be read after this.
        aPI_Variables.apiText = std::move(r.body);
        aPI_Variables.numOfFailedApiRequestRetries = 0;
        // If the callback throws, it is called again with nothing. A callback must therefore cope
        // with a second call; ServerSideCallbackReceiver() does so through settled_.
        try {
            callback(std::move(doc));
        } catch (const std::exception& e) {
            bh::Log::error(
                "[QL] Got a Successful response from the API but still something went wrong - " +
                std::string(e.what()));
            callback(std::nullopt);
        }
        return;
    }
    // A completed exchange is described by its status, such as "status 404"; one that did not
    // complete has just its error text.
    const std::string error = r.completed() ? "status " + std::to_string(r.status) : r.errorText;
    bh::Log::warning("[QL] API request - Error While Sending: " + error);
    // With the counter at 0 the first failure raises it to 1 and sends again at once with 5
    // seconds; the second failure finds 1, resets it to 0 and reports nothing to the callback.
    if (aPI_Variables.numOfFailedApiRequestRetries <= 0) {
        ++aPI_Variables.numOfFailedApiRequestRetries;
        aPI_Variables.timeout = 5;
        GetRequest(callback);
        return;
    }
    bh::Log::warning("[QL] Wasn't able to complete the API request succesfuly, Start game.");
    aPI_Variables.numOfFailedApiRequestRetries = 0;
    callback(std::nullopt);
}

void QL_JSON_Controller::ServerSideCallbackReceiver(std::optional<AdsNetworkData> doc) {
    if (settled_) {
        bh::Log::debug("[QL] the configuration is settled already; nothing changes");
        return;
    }
    // Set before the work starts, so a call made while the configuration is being applied is
    // turned away as well.
    settled_ = true;
    const bool received = doc.has_value();
    try {
        apply(std::move(doc));
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] applying the configuration failed: ") + e.what());
        // The fallback is tried just when a received document failed to apply. With nothing
        // received, the failed call was already the fallback, and repeating it would do the same
        // work again.
        if (received) {
            try {
                apply(std::nullopt);
            } catch (const std::exception& again) {
                bh::Log::error(std::string("[QL] the fallback failed too: ") + again.what());
            }
        }
    }
    // Reached even when applying failed, so a configuration problem does not hold back the
    // publisher start-up.
    QL::Quillory* root = QL::Quillory::Instance.get();
    if (!root) {
        bh::Log::error("[QL] no publisher root (QL.Quillory); the start-up chain stops here");
        return;
    }
    try {
        root->InitStart();
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] the publisher start-up failed: ") + e.what());
    }
}

void QL_JSON_Controller::apply(std::optional<AdsNetworkData> doc) {
    if (doc) {
        bh::Log::debug("[QL] SuccessfullyReceived data from server with API= " +
                       AdsNetworkData::fingerprint(aPI_Variables.apiText));
        IsDataFromServer = true;
        apiSource = isTesting ? APISource::LocalServer : APISource::LiveServer;
        // The live document is replaced before UpdateDataToLocalMemory(), which saves whatever
        // jsonObject() holds at that moment.
        jsonObject() = std::move(*doc);
        liveOrigin_ = isTesting ? "test server" : "server";
        UpdateDataToLocalMemory();
        return;
    }
    bh::Log::warning("[QL] Couldnot receive JSON data from server");
    IsDataFromServer = false;
    apiSource = APISource::LocalMemory;
    jsonObject() = ReadDataFromLocalMemory();
    AdsNetworkData& live = jsonObject();
    // The test flag of a fallback document follows the endpoint, whatever the file says: a copy
    // with IsTestAds true becomes false on the live endpoint. This happens after
    // ReadDataFromLocalMemory() has done any writing, so the forced value is not saved here.
    if (Current_API_URL == API_URL::LocalServer_DontUse) {
        bh::Log::debug(std::string("Testing_Local_A_") + flagText(live.IsTestAds));
        live.IsTestAds = true;
        bh::Log::debug(std::string("Testing_Local_B_") + flagText(live.IsTestAds));
    } else {
        live.IsTestAds = false;
    }
    bh::Log::debug(std::string("Testing_Local_Final_") + flagText(live.IsTestAds));
}

AdsNetworkData QL_JSON_Controller::ReadDataFromLocalMemory() {
    if (FilePath.empty()) SetFileSaveAddress();
    std::string text;
    const bh::FileResult read = bh::DataFolder::readRegularFile(FilePath, kMaxCopyBytes, text);
    // A missing file is the normal first run and skips the warning and the keeping aside; any
    // other read failure counts as an unusable copy.
    if (read.status == bh::FileStatus::Missing) {
        bh::Log::debug(
            "[QL] Previous File do not existes, so creating new one with defulat setings");
    } else {
        bh::Log::debug("[QL] Previous File Existes in local directory, so reading form it");
        std::string problem = read.message;
        AdsNetworkData doc;
        if (read.ok()) {
            AdsNetworkData::ReadResult parsed = AdsNetworkData::parse(text, doc);
            if (!parsed.accepted) problem = parsed.reason;
            for (const std::string& field : parsed.defaulted)
                bh::Log::warning("[QL] local copy field " + field + "; it takes its default");
        }
        // problem is still empty when both the read and the parse went through, so the document
        // can go live.
        if (problem.empty()) {
            std::error_code ec;
            // Narrows a copy that group or others can access: mode 0644 becomes 0600, while 0600
            // is left alone. An error here is ignored, and the document is used all the same.
            auto perms = fs::status(FilePath, ec).permissions();
            if (!ec && (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
                fs::permissions(FilePath, fs::perms::owner_read | fs::perms::owner_write, ec);
            jsonObject() = std::move(doc);
            liveOrigin_ = "local copy";
            bh::Log::debug("[QL] Local API Responce=" + AdsNetworkData::fingerprint(text));
            return jsonObject();
        }
        bh::Log::warning("[QL] the local copy " + localFileName() + " is unusable (" + problem +
                         "); the built-in configuration stays");
        // The unusable file is set aside before the built-in document is written to the same path
        // below, which would otherwise replace it.
        const fs::path path(FilePath);
        fs::path keptAs;
        auto kept =
            bh::DataFolder::keepAside(path.parent_path(), path.filename().string(), &keptAs);
        if (kept.ok())
            bh::Log::warning("[QL] the unusable copy is kept as " + keptAs.filename().string());
    }
    // Both a missing and an unusable copy end here, and the built-in document is saved so that the
    // next run finds a file.
    jsonObject() = builtIn_;
    liveOrigin_ = "built-in";
    UpdateDataToLocalMemory();
    return jsonObject();
}

bool QL_JSON_Controller::UpdateDataToLocalMemory() {
    bh::Log::debug("[QL] Saving All Data to locally");
    if (FilePath.empty()) SetFileSaveAddress();
    const AdsNetworkData& live = jsonObject();
    const std::string text = live.toJson();
    QL::FileHandler::Result written = QL::FileHandler::WriteFile(FilePath, text);
    // A failed save is logged and returned as false; the callers in this class go on without the
    // copy, as the live document is already in memory.
    if (!written.ok()) {
        bh::Log::error("[QL] cannot save the local copy: " + written.message +
                       "; the start-up goes on");
        return false;
    }
    bh::Log::debug("fileCreated_" + AdsNetworkData::fingerprint(text));
    bh::Log::debug("LocalFileData_A_" + AdsNetworkData::fingerprint(text));
    bh::Log::debug("LocalFileData_B_" + live.switches()["appLovinSettings"].dump());
    return true;
}

void QL_JSON_Controller::CreateLocalFile_Editor(const AdsNetworkData& doc) {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        bh::Log::warning("[QL] the editor's test file is written by developer builds only");
        return;
    }
    bh::Log::debug("[QL] Saving All Data to locally");
    const std::string folder = localFolderPath_EDITOR_Testing;
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the write below fails and
    // logs it. The folder is a relative path, so it depends on the working directory.
    fs::create_directories(folder, ec);
    const std::string text = doc.toJson();
    auto written = QL::FileHandler::WriteFile(folder + localFileName(), text);
    if (!written.ok())
        bh::Log::error("[QL] " + written.message);
    else
        bh::Log::debug(AdsNetworkData::fingerprint(text));
}

// The names and numbers match the enum declarations, so a change there has to be repeated here.
BH_REGISTER_ENUM(APISource, {{"LocalMemory", 0}, {"LocalServer", 1}, {"LiveServer", 2}});
BH_REGISTER_ENUM(API_URL, {{"QL_WhenLive", 0}, {"LocalServer_DontUse", 1}});

BH_REGISTER_RECORD(AdIdsLinkHolder) {
    type.field("GitPath", &AdIdsLinkHolder::GitPath);
    type.field("LocalPath", &AdIdsLinkHolder::LocalPath);
}

// The last response body (apiText) is left out: it may hold keys, and registered fields can be
// read by the driver.
BH_REGISTER_RECORD(API_Variables) {
    type.field("idfv", &API_Variables::idfv);
    type.field("appVersion", &API_Variables::appVersion);
    type.field("package", &API_Variables::package);
    type.field("idfa", &API_Variables::idfa);
    type.field("deviceModel", &API_Variables::deviceModel);
    type.field("generation", &API_Variables::generation);
    type.field("numOfFailedApiRequestRetries", &API_Variables::numOfFailedApiRequestRetries);
    type.field("timeout", &API_Variables::timeout);
    type.field("apiUrl", &API_Variables::apiUrl);
}

// The outcome state, such as settled_ and liveOrigin_, is not registered; it is read through the
// getters.
BH_REGISTER_COMPONENT(QL_JSON_Controller) {
    using C = QL_JSON_Controller;
    type.field("Current_API_URL", &C::Current_API_URL);
    type.field("apiSource", &C::apiSource);
    type.field("isTesting", &C::isTesting);
    type.field("GitPath", &C::GitPath);
    type.field("LocalServerPath", &C::LocalServerPath);
    type.field("adIdsLinkHolder", &C::adIdsLinkHolder);
    type.field("FilePath", &C::FilePath);
    type.field("Current_URL", &C::Current_URL);
    type.field("aPI_Variables", &C::aPI_Variables);
}
