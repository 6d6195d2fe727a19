/*
 * Turns the command line into an Options value, or into a one-line error. parseOptions hands the
 * work to parseAll, which walks the words from left to right, checks each value as it meets it and
 * writes straight into the caller's Options; rules that tie several flags together wait until the
 * walk is over. On failure parseOptions escapes control characters in the message before it
 * returns. The number helpers accept a word only when it is a number from end to end.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "sdk/consent/TrackingConsent.h"

namespace app {

namespace {
// Succeeds only when the whole word was consumed, so "12x" and "" both fail. from_chars itself
// accepts "inf" and "nan", hence the isfinite test: a NaN would slip through the callers' range
// checks, as each comparison with it is false.
bool toDouble(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
// T sets the range: a value too large for it fails instead of wrapping, and an unsigned T refuses
// "-1". On "12x" v already holds 12 when false comes back, so callers must not use v after a
// failure.
template <class T>
bool toInt(const std::string& s, T& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// The defaults quoted in the text, such as seed 1 and 600 frames, are typed by hand beside the
// initialisers in Options; a change to one needs the same change in the other.
const char* usageText() {
    return "usage: bunhouse [flags]\n"
           "  --headless           run without a window\n"
           "  --seconds N          run N simulated seconds (at most 3600), print a one-line JSON\n"
           "                       summary, exit\n"
           "  --driver             serve the line protocol on standard input and output\n"
           "  --seed S             seed of the random source (default 1)\n"
           "  --data-dir DIR       persistent data folder (default $XDG_DATA_HOME/bunhouse)\n"
           "  --assets DIR         assets folder (default: the built-in one)\n"
           "  --log-level L        debug, warning, error or off (default: error headless, warning "
           "in a window)\n"
           "  --level K            start in level K (1 to 5) instead of the saved one\n"
           "  --check-scenes       load every scene of the build list, report data errors\n"
           "  --screenshot FILE    render one frame after --seconds N into a PNG\n"
           "  --script FILE        run the driver commands in FILE first (e.g. before a\n"
           "                       --screenshot), their answers discarded\n"
           "  --bench-render       render --frames N frames and print frame times\n"
           "  --frames N           frame count for --bench-render (default 600)\n"
           "  --status             headless in real time with a live status line\n"
           "  --analytics-url URL  analytics collector (https) instead of the configured one\n"
           "  --config-url URL     fetch the remote configuration from URL (https)\n"
           "  --ca-file FILE       trust the certificates in FILE (PEM) as well as the system's\n"
           "  --promo-media FILE   show a local PNG, JPEG or MP4 on the promotion card (demos)\n"
           "  --consent STATUS     the tracking-consent answer: authorized (default), denied,\n"
           "                       restricted or not-determined\n"
           "  --accept-terms       accept the privacy screen's terms as soon as it allows\n"
           "  --ping-address ADDR  the numeric address the ping watch echoes (\"\" for none)\n"
           "  --console-code CODE  the log console's corner code, digits 1 to 4 (\"\" disables)\n"
           "  --meminfo FILE       read the memory figures from FILE instead of /proc/meminfo\n"
           "  --network STATE      internet reachability: online, offline or system (default)\n"
           "  --ads-script FILE    how the ad mediation stand-in fills, fails and is answered\n"
           "                       (rules one a line; see docs/ads.md)\n"
           "  --bot                headless, the autoplay bot at the joystick: plays the levels,\n"
           "                       prints one JSON line per level (a status line on a terminal)\n"
           "  --levels A-B         the levels the bot plays (default 1-5)\n"
           "  --report DIR         the bot writes its JSON-lines trace into DIR\n"
           "  --hours H            the bot plays the level cycle for H simulated hours, checking\n"
           "                       the game's books every simulated second\n"
           "  --rebuild-gather-lists SCENE OUT\n"
           "                       authoring: rebuild a level's gather-able lists, write OUT\n";
}

namespace {

// Stops at the first bad word, and o then keeps whatever the earlier flags have set. A flag given
// twice keeps its last value.
bool parseAll(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like: in "--seed --bot" the value is "--bot",
        // which toInt then refuses. At the end of the line it sets the error itself, so callers
        // just return false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i here makes the loop's own step land on the word after the value, so a value
            // is not read again as a flag.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--driver")
            o.driver = true;
        else if (a == "--check-scenes")
            o.checkScenes = true;
        else if (a == "--bench-render")
            o.benchRender = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--status")
            o.status = o.headless = true;
        else if (a == "--seconds") {
            double d;
            if (!value(v)) return false;
            // Both ends are allowed: 0 and 3600 pass, 3600.5 does not.
            if (!toDouble(v, d) || d < 0 || d > kMaxSeconds) {
                error = "--seconds needs a number of seconds from 0 to " +
                        std::to_string(kMaxSeconds) + " (one simulated hour), got \"" + v + "\"";
                return false;
            }
            o.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The seed is parsed straight into its unsigned 64-bit field, so "-1" is a parse
            // failure and needs no range test.
            if (!toInt(v, o.seed)) {
                error = "--seed needs a non-negative integer, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--level") {
            if (!value(v)) return false;
            // Typing 0 is refused because 0 in o.level stands for the saved level, which is what
            // leaving the flag out gives.
            if (!toInt(v, o.level) || o.level < 1 || o.level > 5) {
                error = "--level needs a level number from 1 to 5, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!toInt(v, o.frames) || o.frames < 1) {
                error = "--frames needs a positive integer, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // An empty word would otherwise mean the default folder, not the one asked for.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder, got \"\"";
                return false;
            }
        } else if (a == "--assets") {
            // An empty word is let through here and means the built-in folder, the same as no
            // flag.
            if (!value(o.assetsDir)) return false;
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return false;
        } else if (a == "--rebuild-gather-lists") {
            // Two words follow this flag, and || keeps their order: the scene is taken first, then
            // the output. If either is absent, value has already written the message.
            if (!value(o.authorScene) || !value(o.authorOut)) return false;
        } else if (a == "--analytics-url") {
            if (!value(o.analyticsUrl)) return false;
            // rfind with position 0 can match only at the start, which makes it a prefix test. It
            // is case-sensitive and also refuses an empty word.
            if (o.analyticsUrl.rfind("https://", 0) != 0) {
                error = "--analytics-url needs an https URL, got \"" + o.analyticsUrl + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--script") {
            if (!value(o.driverScript)) return false;
        } else if (a == "--config-url") {
            if (!value(o.configUrl)) return false;
            if (o.configUrl.rfind("https://", 0) != 0) {
                error = "--config-url needs an https URL, got \"" + o.configUrl + "\"";
                return false;
            }
        } else if (a == "--ca-file") {
            if (!value(o.caFile)) return false;
        } else if (a == "--promo-media") {
            if (!value(o.promoMedia)) return false;
        } else if (a == "--consent") {
            if (!value(v)) return false;
            sdk::TrackingAuthorizationStatus status;
            if (!sdk::parseTrackingStatus(v, status)) {
                error = "--consent needs authorized, denied, restricted or not-determined, got \"" +
                        v + "\"";
                return false;
            }
            // Held as a plain int, so Options.h can do without the consent header.
            o.consent = static_cast<int>(status);
        } else if (a == "--accept-terms") {
            o.acceptTerms = true;
        } else if (a == "--ping-address") {
            if (!value(v)) return false;
            // Goes through v because the field is an optional: "" still fills it, which keeps "no
            // address" apart from the flag not being given.
            o.pingAddress = v;
        } else if (a == "--console-code") {
            if (!value(v)) return false;
            // Looks for the first character outside 1 to 4: "1324" passes and "1325" fails. An
            // empty word has no such character, so it passes and is stored as the code that
            // disables the console.
            if (v.find_first_not_of("1234") != std::string::npos) {
                error = "--console-code takes the corner digits 1 to 4 only";
                return false;
            }
            o.consoleCode = v;
        } else if (a == "--meminfo") {
            if (!value(o.meminfo)) return false;
        } else if (a == "--network") {
            if (!value(v)) return false;
            if (v != "online" && v != "offline" && v != "system") {
                error = "--network needs online, offline or system, got \"" + v + "\"";
                return false;
            }
            // "system" is stored as the empty string, the same state as no flag, so readers of the
            // field have just two scripted values to handle.
            o.network = v == "system" ? "" : v;
        } else if (a == "--bot") {
            o.bot = o.headless = true;
        } else if (a == "--levels") {
            if (!value(v)) return false;
            // "2-4" splits at the first dash into 2 and 4. "2-" and "-3" fail because toInt
            // refuses the empty half.
            size_t dash = v.find('-');
            bool ok = dash != std::string::npos && toInt(v.substr(0, dash), o.firstLevel) &&
                      toInt(v.substr(dash + 1), o.lastLevel);
            // A word without a dash is a single level: "3" becomes 3 to 3.
            if (dash == std::string::npos && toInt(v, o.firstLevel)) {
                o.lastLevel = o.firstLevel;
                ok = true;
            }
            // One test covers bad syntax and bad ranges: "4-2" parses but fails on the order,
            // "1-9" on the upper limit. With the order kept, checking A from below and B from
            // above bounds both.
            if (!ok || o.firstLevel < 1 || o.lastLevel > 5 || o.firstLevel > o.lastLevel) {
                error = "--levels needs A-B with 1 <= A <= B <= 5, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--report") {
            if (!value(o.reportDir)) return false;
            if (o.reportDir.empty()) {
                error = "--report needs a folder, got \"\"";
                return false;
            }
        } else if (a == "--hours") {
            double d;
            if (!value(v)) return false;
            // Zero is refused here, unlike --seconds, so a filled o.hours is above 0.
            if (!toDouble(v, d) || d <= 0 || d > 1000) {
                error =
                    "--hours needs a number of simulated hours above 0 and at most 1000, got \"" +
                    v + "\"";
                return false;
            }
            o.hours = d;
        } else if (a == "--ads-script") {
            if (!value(o.adsScript)) return false;
        } else {
            error = "unknown flag \"" + a + "\" (see --help)";
            return false;
        }
    }
    // Checked after the loop, since --bot may come later on the line than the flags that depend on
    // it.
    if ((o.firstLevel != 1 || o.lastLevel != 5 || !o.reportDir.empty() || o.hours) && !o.bot) {
        error = "--levels, --report and --hours go with --bot";
        return false;
    }
    // o.seconds is tested for presence, not for its value, so "--seconds 0" clashes with --bot
    // too.
    if (o.bot && (o.driver || o.seconds)) {
        error = "--bot plays by itself: not with --driver or --seconds";
        return false;
    }
    return true;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    if (parseAll(args, o, error)) return true;
    // The message quotes the argument; one holding a line break or a terminal control
    // character would otherwise print as more than the one line promised.
    std::string shown;
    for (char c : error) {
        // Plain char may be signed; without the cast a UTF-8 byte from 0x80 up could turn
        // negative, count as a control character and give a negative index into digits. As
        // unsigned, such bytes pass through unchanged.
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            shown += c;
            continue;
        }
        static const char digits[] = "0123456789abcdef";
        // Writes the byte as two hex digits, high half first: a line feed, 0x0a, becomes \x0a.
        shown += "\\x";
        shown += digits[u >> 4];
        shown += digits[u & 15];
    }
    error = std::move(shown);
    return false;
}

}  // namespace app
