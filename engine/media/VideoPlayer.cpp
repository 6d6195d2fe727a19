/*
 * Records prepare and play requests as flags that a later Update acts on, so a file is opened, and
 * its outcome announced, there and not inside the caller. Update also advances the clock;
 * updateTexture passes that time to the decoder and leaves the clock alone.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"

namespace bh {

void VideoPlayer::Prepare() {
    // A changed url fails this test, so the new file gets opened even while another is ready.
    if (prepared_ && openedUrl_ == url) return;
    prepared_ = false;
    prepareAsked_ = true;
}

void VideoPlayer::Play() {
    if (prepared_ && openedUrl_ == url) {
        playing_ = true;
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Stop() {
    decoder_.close();
    openedUrl_.clear();
    prepared_ = prepareAsked_ = playing_ = playWhenPrepared_ = false;
    time_ = 0;
}

void VideoPlayer::OnDisable() {
    playing_ = false;
}

void VideoPlayer::Update() {
    if (prepareAsked_) {
        // Cleared before opening, so a file that fails is tried once, not every frame.
        prepareAsked_ = false;
        time_ = 0;
        std::string error;
        if (!decoder_.open(url, error)) {
            openedUrl_.clear();
            playWhenPrepared_ = false;
            lastError_ = error;
            Log::warning("video " + url + ": " + error);
            errorReceived.Invoke(*this, lastError_);
            return;
        }
        openedUrl_ = url;
        lastError_.clear();
        prepared_ = true;
        if (!targetTexture) targetTexture = std::make_shared<Texture2D>();
        if (playWhenPrepared_) playing_ = true;
        playWhenPrepared_ = false;
        // Comes after all flags are set, so a handler can already call Play() or Stop().
        prepareCompleted.Invoke(*this);
        return;
    }
    if (!playing_) return;
    time_ += world().time().unscaledDeltaTime;
    const double len = decoder_.length();
    if (len > 0 && time_ >= len) {
        if (isLooping) {
            // Keeps the overshoot: 10.3 s into a 10 s video becomes 0.3.
            time_ = std::fmod(time_, len);
        } else {
            time_ = len;
            playing_ = false;
        }
    }
}

bool VideoPlayer::updateTexture() {
    if (!prepared_ || !targetTexture) return false;
    return decoder_.decodeUntil(time_, *targetTexture);
}

BH_REGISTER_COMPONENT(VideoPlayer) {
    type.field("url", &VideoPlayer::url);
    type.field("isLooping", &VideoPlayer::isLooping);
}

}  // namespace bh
