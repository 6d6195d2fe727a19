/*
 * Steps an entry's picture and video counters, each wrapping within its own list.
 */
#include "publisher/inhouse/InHouseSingleData.h"

namespace {
int advanced(int counter, size_t count) {
    ++counter;
    // With three items 2 goes to 0; an empty list gives 0.
    return counter < 0 || static_cast<size_t>(counter) >= count ? 0 : counter;
}
}  // namespace

void InHouseSingleData::SetIconCounter() {
    iconCounter = advanced(iconCounter, iconURLs.size());
}

void InHouseSingleData::SetVideoCounter() {
    videoCounter = advanced(videoCounter, videoURLs.size());
}
