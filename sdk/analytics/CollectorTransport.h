#pragma once
// How the collector client sends its requests: one asynchronous HTTPS POST at a time, answered
// on the main thread. The game's transport runs over the engine's HTTP client.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ga {

class CollectorTransport {
  public:
    struct Request {
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        double timeoutSeconds = 10;
    };
    struct Response {
        bool answered = false;  ///< false: no answer (no connection, time-out, TLS failure)
        int status = 0;
        std::string body;
        std::string error;  ///< why there was no answer
    };
    using Done = std::function<void(Response)>;

    virtual ~CollectorTransport() = default;
    /// Starts the request; `done` runs once, later, on the main thread.
    virtual void post(Request request, Done done) = 0;
};

}  // namespace ga
