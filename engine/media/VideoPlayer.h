#pragma once
// VideoPlayer: plays a local video file into a texture (`targetTexture`) on unscaled time,
// looping by default. Prepare() opens the file; the outcome comes in a later frame, through
// `prepareCompleted` or `errorReceived`, never inside the call that asked.
//
// The player keeps the clock; frames are decoded only when someone shows them: the front end
// calls updateTexture() once per drawn frame, so headless runs know the length and the playback
// position without decoding a single frame.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/VideoDecoder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIEvent.h"

namespace bh {

class VideoPlayer : public Component {
    BH_COMPONENT(VideoPlayer)
  public:
    /// The file to play (a local path).
    std::string url;
    bool isLooping = true;
    /// Where the frames go; created at the video's size when not set.
    std::shared_ptr<Texture2D> targetTexture;

    UIEvent<VideoPlayer&> prepareCompleted;
    UIEvent<VideoPlayer&, const std::string&> errorReceived;

    /// Opens `url`; the outcome arrives in a later frame.
    void Prepare();
    /// Prepares first when needed, then plays from the current position.
    void Play();
    /// Stops, closes the file and goes back to the start.
    void Stop();
    void Pause() { playing_ = false; }

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    /// Seconds; 0 until prepared.
    double length() const { return decoder_.length(); }
    double frameRate() const { return decoder_.frameRate(); }
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }
    /// The playback position in seconds.
    double time() const { return time_; }
    const std::string& lastError() const { return lastError_; }

    /// Decodes the frame due at the playback position into targetTexture (the front end,
    /// once per drawn frame). Returns whether the texture changed.
    bool updateTexture();
    long framesDecoded() const { return decoder_.framesDecoded(); }

    void Update() override;
    void OnDisable() override;

  private:
    VideoDecoder decoder_;
    std::string openedUrl_;
    std::string lastError_;
    double time_ = 0;
    bool prepareAsked_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
};

}  // namespace bh
