#pragma once
// The remote configuration request's state. None of it is sent with the request.
#include <cstdint>
#include <string>

struct API_Variables {
    std::string idfv;
    std::string appVersion;  ///< the application's version
    std::string package;     ///< the application's identifier
    std::string idfa;
    std::string deviceModel;  ///< the machine: system name and architecture
    std::string generation;
    int32_t numOfFailedApiRequestRetries = 0;  ///< failed attempts so far
    int32_t timeout = 5;                       ///< seconds per attempt
    std::string apiUrl;                        ///< the endpoint URL chosen
    /// The last accepted response body (may hold keys: never shown, logged or registered).
    std::string apiText;
    bool unusedFlag = false;
};
