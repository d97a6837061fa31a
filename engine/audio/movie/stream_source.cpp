#include "audio/movie/stream_source.h"

#include <algorithm>

#include "audio/adpcm.h"
#include "audio/mp3_frame.h"
#include "audio/pcm.h"
#include "audio/uncompressed.h"
#include "swf/error.h"

namespace audio {

namespace {

using swf::SoundCoding;

// MP3 blocks hold whole frames, so their length in samples is known without
// the decoder. A decoder that restarts mid-stream may drop the first frames
// (their bits lean on frames it never saw); silence takes their place so
// that every block lasts what it should and the picture keeps its place.
void fitLength(std::vector<int16_t>& pcm, size_t samples) {
    if (pcm.size() < samples) {
        pcm.insert(pcm.begin(), samples - pcm.size(), int16_t{0});
    } else {
        pcm.resize(samples);
    }
}

}  // namespace

StreamSource::StreamSource(const StreamTrack& track, uint32_t startFrame, const bool& loop,
                           Mp3DecoderFactory mp3, std::shared_ptr<StreamClock> clock)
    : track_(track), loop_(loop), clock_(std::move(clock)), frame_(startFrame) {
    const StreamTrack::Block* block = track_.block(startFrame);
    head_ = block ? block->head : 0;
    const swf::SoundStreamHead& head = track_.heads().at(head_);
    rate_ = head.stream.rate();
    channels_ = head.stream.channels();
    mp3Coding_ = head.stream.coding == static_cast<uint8_t>(SoundCoding::Mp3);
    if (mp3Coding_ && mp3) decoder_ = mp3(rate_, channels_);
    if (block) {
        decodeBlock(*block);
    } else {
        clock_->sourceEnded = true;
    }
}

void StreamSource::decodeBlock(const StreamTrack::Block& block) {
    const swf::SoundStreamHead& head = track_.heads()[head_];
    const size_t channels = size_t(channels_);
    std::vector<int16_t> pcm;
    int seek = 0;
    size_t held = 0;  // sample frames of earlier blocks still inside the codec
    switch (static_cast<SoundCoding>(head.stream.coding)) {
        case SoundCoding::PcmNativeEndian:
        case SoundCoding::PcmLittleEndian:
            decodeUncompressed(block.data, head.stream.sixteenBit, channels_, kMaxSoundFrames, pcm);
            break;
        case SoundCoding::Adpcm:
            decodeAdpcm(block.data, channels_, kMaxSoundFrames, pcm);
            break;
        case SoundCoding::Mp3: {
            swf::Reader r(block.data, 0, 0, 0);
            swf::Mp3StreamBlock mp3;
            try {
                mp3 = swf::readMp3StreamBlock(r);
            } catch (const swf::Error&) {
                break;  // too short even for its counts: an empty block
            }
            seek = mp3.seekSamples;
            const Mp3FrameRun run = countMp3Frames(mp3.frames);
            held = decoder_ ? decoder_->samplesHeld() : 0;
            if (decoder_ && !decoder_->decode(mp3.frames.first(run.bytes), pcm)) decoder_.reset();
            // What the codec held from earlier blocks comes first; what it
            // holds of this one comes with the next.
            const size_t due = run.samples + held;
            const size_t heldAfter = decoder_ ? std::min(decoder_->samplesHeld(), due) : 0;
            fitLength(pcm, (due - heldAfter) * channels);
            break;
        }
        default:
            // Nellymoser and Speex: silence as long as the head says a
            // block lasts, so that the picture still follows the stream.
            pcm.assign(size_t(head.samplesPerBlock) * channels, int16_t{0});
            break;
    }
    if (step_ == 0) {
        firstSeek_ = std::max(0, seek);
        toSkip_ = uint64_t(firstSeek_);
    }
    // Where this frame's sound begins, counted in samples read out of the
    // source: the block's first sample (after what the codec still held)
    // plus its seek samples, less what was skipped at the start. Never before
    // the previous frame's.
    const int64_t start = int64_t(decoded_ + held) + seek - firstSeek_;
    lastMark_ = std::max(lastMark_, uint64_t(std::max<int64_t>(start, 0)));
    clock_->marks.push_back({step_, lastMark_});
    clock_->lastStep = step_;

    const size_t frames = pcm.size() / channels;
    pcm.resize(frames * channels);
    decoded_ += frames;
    silentSteps_ = frames ? 0 : silentSteps_ + 1;
    const auto skip = size_t(std::min<uint64_t>(toSkip_, frames));
    toSkip_ -= skip;
    pending_.assign(pcm.begin() + ptrdiff_t(skip * channels), pcm.end());
    pendingAt_ = 0;
}

bool StreamSource::advance() {
    uint32_t next = frame_ + 1;
    if (next >= track_.frameCount()) {
        if (!loop_ || track_.frameCount() < 2) return false;
        next = 0;
    }
    const StreamTrack::Block* block = track_.block(next);
    // A frame without a block, or a new head, ends this stream; so does a
    // whole pass of the timeline without a sample.
    if (!block || block->head != head_ || silentSteps_ > track_.frameCount()) return false;
    frame_ = next;
    ++step_;
    decodeBlock(*block);
    return true;
}

size_t StreamSource::read(int16_t* out, size_t frames) {
    const size_t channels = size_t(channels_);
    size_t done = 0;
    while (done < frames && !clock_->sourceEnded) {
        if (pendingAt_ == pending_.size()) {
            if (!advance()) clock_->sourceEnded = true;
            continue;
        }
        const size_t n = std::min(frames - done, (pending_.size() - pendingAt_) / channels);
        std::copy_n(&pending_[pendingAt_], n * channels, out + done * channels);
        pendingAt_ += n * channels;
        done += n;
    }
    clock_->delivered += done;
    return done;
}

}  // namespace audio
