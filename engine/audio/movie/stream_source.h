// A timeline's stream sound as it plays: decodes the blocks one after the
// other from the frame it started at, reading ahead of the playhead through
// the timeline (and round from the last frame to the first when the
// timeline loops), and notes where each frame's sound begins, which is the
// clock the picture follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "audio/frame_source.h"
#include "audio/movie/stream_track.h"
#include "audio/mp3_decoder.h"

namespace audio {

// Where the frames' sounds begin, written by the source as it decodes and
// read by the clock; it outlives the voice so that the sound still queued in
// the host's device keeps its frames.
struct StreamClock {
    struct Mark {
        uint64_t step = 0;      // frames played since the stream started
        uint64_t position = 0;  // source sample frame where that frame's sound begins
    };
    std::deque<Mark> marks;
    uint64_t delivered = 0;  // sample frames read out of the source
    uint64_t lastStep = 0;   // the step of the last block read
    bool sourceEnded = false;
};

class StreamSource final : public FrameSource {
public:
    // Starts at startFrame, which must have a block. loop is read each time
    // the stream reaches the timeline's end; it must outlive the source.
    StreamSource(const StreamTrack& track, uint32_t startFrame, const bool& loop,
                 Mp3DecoderFactory mp3, std::shared_ptr<StreamClock> clock);

    size_t read(int16_t* out, size_t frames) override;
    int rate() const override { return rate_; }
    int channels() const override { return channels_; }

private:
    // Decodes the block of frame_ into pending_ and marks its start.
    void decodeBlock(const StreamTrack::Block& block);
    // Moves to the next frame's block; false when the stream ends there.
    bool advance();

    const StreamTrack& track_;
    const bool& loop_;
    std::shared_ptr<StreamClock> clock_;
    size_t head_;
    int rate_;
    int channels_;
    bool mp3Coding_;
    std::unique_ptr<Mp3Decoder> decoder_;
    uint32_t frame_;
    uint64_t step_ = 0;
    int firstSeek_ = 0;     // the start block's seek samples
    uint64_t decoded_ = 0;  // sample frames decoded, skipped ones included
    uint64_t toSkip_ = 0;   // sample frames still to drop at the start
    uint64_t lastMark_ = 0;
    uint32_t silentSteps_ = 0;  // blocks in a row that held no samples
    std::vector<int16_t> pending_;
    size_t pendingAt_ = 0;  // samples of pending_ already read
};

}  // namespace audio
