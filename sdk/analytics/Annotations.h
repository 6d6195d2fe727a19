#pragma once
// The annotations every event carries (user, session, device, build), written once per session
// as a JSON fragment so that queueing an event only adds its own members.
#include <cstdint>
#include <string>

namespace ga {

class Annotations {
  public:
    static constexpr int kVersion = 2;
    static constexpr const char* kSdkVersion = "rest api v2";
    static constexpr const char* kPlatform = "linux";

    std::string userId;
    std::string sessionId;   ///< lower-case UUID, new each session
    int64_t sessionNum = 0;  ///< 1 for the first session on this device
    std::string osVersion;   ///< "linux 6.1.0"
    std::string manufacturer;
    std::string device;
    std::string connectionType = "lan";
    std::string build;

    /// Fills the device members from the running system ("unknown" where it does not say).
    void detectDevice();
    /// The annotation members as `"v":2,"user_id":...` without braces, for splicing into an
    /// event object; client_ts is left out (it is added when the event is sent).
    std::string fragment() const;
    /// The body of an init request.
    std::string initBody() const;

    /// A random version-4 UUID in lower case.
    static std::string newUuid();
    /// "linux X.Y.Z" from a kernel release such as "6.1.0-18-amd64".
    static std::string osVersionFrom(const std::string& kernelRelease);
};

}  // namespace ga
