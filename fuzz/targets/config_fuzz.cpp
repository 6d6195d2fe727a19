// The remote configuration document, as the server sends it and as the local copy holds it:
// any text is accepted or refused with a reason that never quotes it, and an accepted document
// writes out and reads back as the same document.
#include "fuzz/FuzzTarget.h"
#include "publisher/boot/AdsNetworkData.h"

BH_FUZZ_TARGET(config) {
    AdsNetworkData doc;
    AdsNetworkData::ReadResult read = AdsNetworkData::parse(bhfuzz::text(data, size), doc);
    if (!read.accepted) {
        BH_FUZZ_CHECK(!read.reason.empty(), "a refusal without a reason");
        // The reason goes to the log; the document may hold keys.
        BH_FUZZ_CHECK(read.reason.size() < 200, "a reason that may quote the text: " + read.reason);
        return;
    }
    (void)doc.switches();
    std::string written = doc.toJson();
    AdsNetworkData back;
    AdsNetworkData::ReadResult again = AdsNetworkData::parse(written, back);
    BH_FUZZ_CHECK(again.accepted, "the written document is refused: " + again.reason);
    BH_FUZZ_CHECK(again.defaulted.empty(), "the written document has fields that take defaults");
    BH_FUZZ_CHECK(back.toJson() == written, "the document changed over a write and a read");
}
