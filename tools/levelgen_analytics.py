"""Analytics content: the SDK settings template that the boot scene's analytics initialiser
makes its settings object from once analytics is authorised.

The collector's keys are not here: they come from the live configuration document. The URL is
the collector's public address; tests give their own with --analytics-url.

Imported by tools/levelgen.py; see load_extensions() there for the hooks.
"""

COLLECTOR_URL = "https://api.gameanalytics.com"
BUILD = "1.0"


def templates(gen):
    return {"GameAnalytics": {
        "name": "GameAnalytics",
        "components": [{
            "type": "GameAnalytics",
            "fields": {
                "collectorUrl": COLLECTOR_URL,
                "build": BUILD,
                "sendInterval": 8,       # seconds between two batches
                "requestTimeout": 10,    # seconds
                "sessionTimeout": 20,    # seconds of pause that end a session
            },
        }],
    }}
