#pragma once
// What the collector accepts in an event, and how a name that breaks its rules is mended before
// it is queued, so that nothing is sent only to be refused.
//
// An id part is 1 to 64 characters from letters, digits, space and -_.()!? ; design ids have 1 to
// 5 parts, progression ids a status and 1 to 3 parts, all joined by ":". Error messages are at
// most 8,192 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace ga {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ErrorSeverity {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5
};

class EventRules {
  public:
    static constexpr size_t kPartMax = 64;
    static constexpr size_t kDesignParts = 5;
    static constexpr size_t kProgressionParts = 3;
    static constexpr size_t kMessageMax = 8192;
    static constexpr size_t kGameKeyLength = 32;
    static constexpr size_t kSecretKeyLength = 40;

    enum class Verdict { Valid, Fixed, Refused };
    struct Outcome {
        Verdict verdict = Verdict::Refused;
        std::string id;      ///< the id to send (empty when refused)
        std::string reason;  ///< why it was mended or refused, for the log
        bool ok() const { return verdict != Verdict::Refused; }
    };

    /// A design event id: parts beyond the fifth are folded into the fifth, empty parts are left
    /// out, characters outside the set become "_" (one per UTF-8 character), parts are cut to 64
    /// characters. Refused only when no part is left.
    static Outcome designId(std::string_view name);
    /// "Start:p1[:p2[:p3]]" from a status and a name whose parts are joined by ":", mended the
    /// same way. Refused for an undefined status or a name with no part left.
    static Outcome progressionId(ProgressionStatus status, std::string_view name);

    static bool isValidPart(std::string_view part);
    static bool isValidDesignId(std::string_view id);
    static bool isValidProgressionId(std::string_view id);

    static std::string_view statusName(ProgressionStatus status);  ///< "" when undefined
    static std::string_view severityName(ErrorSeverity severity);  ///< "" when undefined
    /// `text` cut to at most `maxBytes` bytes on a UTF-8 character boundary.
    static std::string cutUtf8(std::string_view text, size_t maxBytes);

    /// 32 (game key) or 40 (secret key) letters and digits.
    static bool isValidGameKey(std::string_view key);
    static bool isValidSecretKey(std::string_view key);
};

}  // namespace ga
