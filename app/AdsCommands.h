#pragma once
// Driver commands of the ads: `ads` (each format's state, the last errors, the back-off, the
// time since the last full-screen ad, the audio), `adscript <rule>` (the mediation stand-in's
// fill, failures and answers), `adanswer watched|closed` (the user answers the ad on screen) and
// `adrequest <kind>` (asks the facade as gameplay would). Never the SDK key.
namespace app {

class App;
class Driver;

void addAdsCommands(App& app, Driver& driver);

}  // namespace app
