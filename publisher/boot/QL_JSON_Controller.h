#pragma once
// The remote configuration client. On its first frame it fetches the configuration document
// (AdsNetworkData) once with an HTTPS GET (5 s time-out, one immediate retry, 2xx and a valid
// document are success), applies it as the live configuration and saves it as the local copy
// "AdsNetworkData.json" in the data folder. When the fetch fails it falls back to the local
// copy, or, without a usable one, keeps the built-in document and writes that as the copy. Either
// way it then calls QL.Quillory.InitStart, exactly once.
//
// What it never does: log or show a document (logs name the source, status, length and a hash);
// save or apply a rejected body; overwrite the local copy with anything but an accepted document;
// leave the copy readable by anyone but its owner; follow a redirect away from https. The test
// endpoint ("AdsTestFile" other than 0), which may be plain http, is used by developer builds
// only (QL::PublisherOptions::developerBuild).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/platform/HttpRequest.h"
#include "game/core/QL_Singleton.h"
#include "publisher/boot/API_Variables.h"
#include "publisher/boot/AdIdsLinkHolder.h"
#include "publisher/boot/AdsNetworkData.h"

/// Where the live document came from.
enum class APISource : int32_t { LocalMemory = 0, LocalServer = 1, LiveServer = 2 };
/// The endpoint in use.
enum class API_URL : int32_t { QL_WhenLive = 0, LocalServer_DontUse = 1 };

class QL_JSON_Controller : public QL::Singleton<QL_JSON_Controller> {
    BH_COMPONENT(QL_JSON_Controller)
  public:
    using Callback = std::function<void(std::optional<AdsNetworkData>)>;

    API_URL Current_API_URL = API_URL::QL_WhenLive;
    APISource apiSource = APISource::LocalMemory;
    bool isTesting = false;
    /// True after a successful fetch, false after a failed one.
    static inline bool IsDataFromServer = false;
    std::string GitPath;  ///< the live document's URL (from adIdsLinkHolder, or --config-url)
    std::string LocalServerPath;  ///< the test endpoint's URL
    AdIdsLinkHolder adIdsLinkHolder;
    static constexpr const char* localFolderPath_EDITOR_Testing = "Assets/Quillory/QLIdsFile/";
    static constexpr const char* FileName = "AdsNetworkData";
    static constexpr const char* API_URL_PathPref = "API_URL_PathPref";
    static constexpr const char* AdsTestFilePref = "AdsTestFile";
    std::string FilePath;     ///< the local copy's full path
    std::string Current_URL;  ///< the URL of the last request
    API_Variables aPI_Variables;

    /// The live configuration: the document of AssignAdIds's profile (a document of the
    /// controller's own while there is no AssignAdIds).
    AdsNetworkData& jsonObject();
    void setJsonObject(AdsNetworkData doc) { jsonObject() = std::move(doc); }

    void Start() override;
    void Initialize_QL_API();
    void SetFileSaveAddress();
    void Initialize_API_URL_Perms();
    std::string Set_apiUrl_Path(API_URL url);
    void AppsFlyerIsReady();
    void CheckServerForLatestVersion(Callback callback) { GetRequest(std::move(callback)); }
    /// The fetch; `callback` gets the accepted document, or nothing.
    void GetRequest(Callback callback);
    /// Applies the outcome and calls InitStart (the first call only: the outcome is settled
    /// once per run).
    void ServerSideCallbackReceiver(std::optional<AdsNetworkData> doc);
    /// The local copy, or the built-in document (written as the new copy) when there is no
    /// usable one.
    AdsNetworkData ReadDataFromLocalMemory();
    /// Writes the live document to FilePath. False (logged) when it could not.
    bool UpdateDataToLocalMemory();
    /// Developer builds: writes `doc` to the editor's test file.
    void CreateLocalFile_Editor(const AdsNetworkData& doc);

    // State for the driver and tests.
    /// "server", "test server", "local copy", "built-in" or "" before the outcome.
    const std::string& liveOrigin() const { return liveOrigin_; }
    bool settled() const { return settled_; }
    bool fetching() const { return fetching_; }
    int attempts() const { return attempts_; }
    /// How the local copy is named in logs and files ("AdsNetworkData.json").
    static std::string localFileName() { return std::string(FileName) + ".json"; }

  private:
    void onAnswer(bh::HttpResponse response, const Callback& callback);
    void apply(std::optional<AdsNetworkData> doc);
    std::string sourceName() const;

    AdsNetworkData ownDocument_;
    AdsNetworkData builtIn_;  // the live document as the first frame found it
    std::string liveOrigin_;
    bool started_ = false;
    bool settled_ = false;
    bool fetching_ = false;
    int attempts_ = 0;
};
