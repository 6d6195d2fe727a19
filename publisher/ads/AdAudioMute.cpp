/*
 * Keeps one mute bit per ad format in holders_ and touches the saved volume only when the mask
 * leaves zero or returns to it.
 */
#include "publisher/ads/AdAudioMute.h"

#include "engine/platform/AudioListener.h"
#include "engine/platform/PlayerPrefs.h"

void AdAudioMute::mute(unsigned who) {
    if (holders_ & who) return;
    if (holders_ == 0) bh::PlayerPrefs::SetFloat(AudioListenerVolume, bh::AudioListener::volume());
    holders_ |= who;
    bh::AudioListener::setVolume(0);
}

void AdAudioMute::restore(unsigned who) {
    if (!(holders_ & who)) return;
    holders_ &= ~who;
    // Mask 5 less bit 4 leaves 1: still muted.
    if (holders_ == 0)
        bh::AudioListener::setVolume(bh::PlayerPrefs::GetFloat(AudioListenerVolume, 1));
}
