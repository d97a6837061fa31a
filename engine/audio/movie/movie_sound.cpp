#include "audio/movie/movie_sound.h"

#include <algorithm>
#include <cmath>

#include "audio/pcm_source.h"
#include "swf/error.h"
#include "swf/tag_code.h"

namespace audio {

namespace {

// Mixer keys: event sounds by their id, so that a stop or a no-multiple
// finds them; streams by a number of their own.
constexpr uint64_t kEventKey = uint64_t(1) << 32;
constexpr uint64_t kStreamKey = uint64_t(2) << 32;

// The root's stream marks are kept this long behind the mix, far more than
// any device holds queued.
constexpr uint64_t kClockHistory = 10 * uint64_t(kOutputRate);

float level(uint16_t v) {
    return std::min(v, uint16_t(32768)) / 32768.0f;
}

// Positions in 44.1 kHz samples to sample frames of a sound's own rate.
size_t toSoundFrames(uint64_t pos44, int rate) {
    const RateRatio r = rateRatio(rate);
    return size_t(pos44 * uint64_t(r.step) / uint64_t(r.phases));
}

}  // namespace

MovieSound::MovieSound(const swf::Movie& movie, Mp3DecoderFactory mp3)
    : movie_(movie), mp3_(mp3), library_(movie, mp3) {
    rootHasStream_ = !track(movie_.timeline).empty();
    // Definitions sit in the root's frames.
    for (const swf::Frame& frame : movie_.timeline.frames)
        for (const swf::ControlTag& tag : frame.tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (!raw || raw->code != uint16_t(swf::TagCode::DefineButtonSound)) continue;
            try {
                swf::Reader r(raw->data, movie_.header.version, 0, raw->code);
                swf::ButtonSounds sounds = swf::readDefineButtonSound(r);
                buttonSounds_[sounds.buttonId] = std::move(sounds);
            } catch (const swf::Error&) {
                // A damaged list gives that button no sounds.
            }
        }
}

MovieSound::~MovieSound() = default;

const StreamTrack& MovieSound::track(const swf::Timeline& timeline) {
    auto& slot = tracks_[&timeline];
    if (!slot) slot = std::make_unique<StreamTrack>(timeline, movie_.header.version);
    return *slot;
}

std::shared_ptr<const ResamplingKernel> MovieSound::kernel(int rate) {
    auto& slot = kernels_[rate];
    if (!slot) slot = ResamplingKernel::make(rate);
    return slot;
}

Voice* MovieSound::voice(uint64_t key) {
    for (Mixer::Entry& e : mixer_.voices()) {
        if (e.key == key) return e.voice.get();
    }
    return nullptr;
}

void MovieSound::enteredFrame(const swf::TimelineInstance& timeline, Entry entry) {
    const swf::Timeline& frames = timeline.timeline();
    const uint32_t frame = timeline.currentFrame();
    if (frame < frames.frames.size()) {
        for (const swf::ControlTag& tag : frames.frames[frame].tags) {
            const auto* raw = std::get_if<swf::RawTag>(&tag);
            if (raw && (raw->code == uint16_t(swf::TagCode::StartSound) ||
                        raw->code == uint16_t(swf::TagCode::StartSound2)))
                startSound(timeline, *raw);
        }
    }

    const StreamTrack& stream = track(frames);
    if (stream.empty()) return;
    const bool hasBlock = stream.block(frame) != nullptr;
    if (entry == Entry::Start || entry == Entry::Jump) {
        // Sound follows the playhead to wherever it lands.
        stopStream(timeline);
        if (hasBlock) startStream(timeline, frame);
        return;
    }
    // Playing on: a running stream has read this frame's block already; a
    // stream that was stopped, or never began, starts here. The stream is
    // read ahead of the playhead by what the host's device holds queued, so
    // one whose source has ended may still be playing the frames the
    // playhead has yet to reach: those are not started again.
    auto it = streams_.find(&timeline);
    bool running = false;
    if (it != streams_.end()) {
        StreamRun& run = it->second;
        ++run.steps;
        const Voice* v = voice(run.key);
        running = run.clock->sourceEnded ? run.steps <= run.clock->lastStep && !(v && v->stopping())
                                         : v && !v->stopping();
    }
    if (hasBlock && !running) startStream(timeline, frame);
}

void MovieSound::timelineRemoved(const swf::TimelineInstance& timeline) {
    stopStream(timeline);
    // A clip's sounds end with it.
    stopSoundsOf(&timeline);
    for (Mixer::Entry& e : mixer_.voices())
        if (e.source == &timeline) e.source = nullptr;
}

void MovieSound::startSound(const swf::TimelineInstance& timeline, const swf::RawTag& tag) {
    swf::Reader r(tag.data, movie_.header.version, 0, tag.code);
    swf::StartSound start;
    try {
        start = swf::readStartSound(r, tag.code == uint16_t(swf::TagCode::StartSound2) ? 2 : 1);
    } catch (const swf::Error&) {
        return;  // a damaged start plays nothing
    }
    startEventSound(std::move(start), &timeline);
}

void MovieSound::buttonSound(uint16_t buttonId, swf::ButtonSoundEvent event) {
    auto found = buttonSounds_.find(buttonId);
    if (found == buttonSounds_.end()) return;
    const swf::StartSound& start = found->second.sounds[size_t(event)];
    if (start.soundId != 0) startEventSound(start);
}

void MovieSound::startEventSound(swf::StartSound start, const swf::TimelineInstance* owner) {
    if (start.className) {
        auto id = library_.idOfName(*start.className);
        if (!id) return;
        start.soundId = *id;
    }
    const uint64_t key = kEventKey | start.soundId;
    const swf::SoundInfo& info = start.info;
    if (info.stop) {
        for (Mixer::Entry& e : mixer_.voices()) {
            if (e.key == key) e.voice->stop();
        }
        return;
    }
    if (info.noMultiple) {
        for (Mixer::Entry& e : mixer_.voices()) {
            if (e.key == key && !e.voice->stopping()) return;
        }
    }
    auto pcm = library_.pcm(start.soundId);
    if (!pcm) return;
    // In and out points and envelope positions count 44.1 kHz samples on
    // the sound's own time line, from its first sample.
    const uint64_t in44 = info.inPoint.value_or(0);
    const size_t first = toSoundFrames(in44, pcm->rate);
    const size_t end = info.outPoint ? toSoundFrames(*info.outPoint, pcm->rate) : pcm->frames();
    Envelope envelope;
    if (info.envelope) {
        std::vector<Envelope::Point> points;
        for (const swf::SoundEnvelopePoint& p : *info.envelope) {
            float left = level(p.left), right = level(p.right);
            // A mono sound takes the mean of the two levels on both sides.
            if (pcm->channels == 1) left = right = (left + right) / 2;
            points.push_back({p.pos44, left, right});
        }
        envelope = Envelope(std::move(points));
    }
    auto source = std::make_unique<PcmSource>(pcm, first, end, info.loops);
    mixer_
        .add(key, std::make_unique<Voice>(std::move(source), kernel(pcm->rate), std::move(envelope),
                                          in44))
        .source = owner;
}

double MovieSound::soundDurationMs(uint16_t id) {
    auto pcm = library_.pcm(id);
    if (!pcm) return 0;
    // The rate code for 5.5 kHz says 5512; it is an eighth of 44.1 kHz.
    const double rate = pcm->rate == 5512 ? 5512.5 : pcm->rate;
    return double(pcm->frames()) * 1000 / rate;
}

uint32_t MovieSound::soundDataBytes(uint16_t id) {
    return library_.dataBytes(id);
}

uint64_t MovieSound::startScriptSound(uint16_t id, const swf::TimelineInstance* owner,
                                      double offsetMs, uint32_t loops) {
    auto pcm = library_.pcm(id);
    if (!pcm || !(offsetMs >= 0)) offsetMs = 0;
    if (!pcm) return 0;
    const double duration = soundDurationMs(id);
    if (offsetMs >= duration) return 0;
    const auto first = size_t(offsetMs / duration * double(pcm->frames()));
    auto source = std::make_unique<PcmSource>(pcm, first, pcm->frames(), loops);
    Mixer::Entry& entry =
        mixer_.add(kEventKey | id, std::make_unique<Voice>(std::move(source), kernel(pcm->rate)));
    entry.source = owner;
    entry.handle = nextHandle_++;
    scriptStarts_[entry.handle] = {offsetMs, duration, false};
    return entry.handle;
}

void MovieSound::stopSoundId(uint16_t id) {
    for (Mixer::Entry& e : mixer_.voices())
        if (e.key == (kEventKey | id)) e.voice->stop();
}

void MovieSound::stopSoundsOf(const swf::TimelineInstance* owner) {
    for (Mixer::Entry& e : mixer_.voices())
        if (e.source == owner) e.voice->stop();
}

const Mixer::Entry* MovieSound::entryOf(uint64_t handle) const {
    for (const Mixer::Entry& e : mixer_.voices())
        if (e.handle == handle) return &e;
    return nullptr;
}

swf::ScriptSoundState MovieSound::scriptSoundState(uint64_t handle) const {
    auto it = scriptStarts_.find(handle);
    if (it == scriptStarts_.end()) return swf::ScriptSoundState::Stopped;
    if (it->second.finished) return swf::ScriptSoundState::Finished;
    const Mixer::Entry* e = entryOf(handle);
    return e && !e->voice->stopping() ? swf::ScriptSoundState::Playing
                                      : swf::ScriptSoundState::Stopped;
}

double MovieSound::soundPositionMs(uint64_t handle) const {
    auto it = scriptStarts_.find(handle);
    if (it == scriptStarts_.end()) return 0;
    const ScriptStart& start = it->second;
    const Mixer::Entry* e = entryOf(handle);
    if (!e) return start.finished ? start.durationMs : 0;
    // Each loop starts again from the offset.
    const double loop = start.durationMs - start.offsetMs;
    const double played = double(e->voice->played()) * 1000 / kOutputRate;
    return start.offsetMs + (loop > 0 ? std::fmod(played, loop) : 0);
}

namespace {

// A transform as the matrix from input channels to outputs, volume included.
struct Gains {
    double ll = 1, rl = 0, lr = 0, rr = 1;
};

Gains gainsOf(const swf::SoundTransform& t) {
    const double v = t.volume / 100;
    return {t.ll / 100 * v, t.rl / 100 * v, t.lr / 100 * v, t.rr / 100 * v};
}

// outer after inner.
Gains after(const Gains& outer, const Gains& inner) {
    return {outer.ll * inner.ll + outer.rl * inner.lr, outer.ll * inner.rl + outer.rl * inner.rr,
            outer.lr * inner.ll + outer.rr * inner.lr, outer.lr * inner.rl + outer.rr * inner.rr};
}

}  // namespace

void MovieSound::applySoundTransforms() {
    for (Mixer::Entry& e : mixer_.voices()) {
        Gains g;
        for (auto* t = static_cast<const swf::TimelineInstance*>(e.source); t; t = t->parent())
            g = after(gainsOf(t->soundTransform), g);
        g = after(gainsOf(global_), g);
        e.voice->setChannelMix({float(g.ll), float(g.lr), float(g.rl), float(g.rr)});
    }
}

void MovieSound::startStream(const swf::TimelineInstance& timeline, uint32_t frame) {
    const StreamTrack& stream = track(timeline.timeline());
    const bool root = &timeline.timeline() == &movie_.timeline;
    StreamRun run;
    run.key = kStreamKey | nextStreamKey_++;
    run.clock = std::make_shared<StreamClock>();
    run.outputStart = position_;
    auto source = std::make_unique<StreamSource>(stream, frame, root ? rootLoops_ : kSpritesLoop,
                                                 mp3_, run.clock);
    run.kernel = kernel(source->rate());
    mixer_.add(run.key, std::make_unique<Voice>(std::move(source), run.kernel)).source = &timeline;
    StreamRun& entry = streams_[&timeline] = run;
    if (root) rootStream_ = &entry;
}

void MovieSound::stopStream(const swf::TimelineInstance& timeline) {
    auto it = streams_.find(&timeline);
    if (it == streams_.end()) return;
    if (Voice* v = voice(it->second.key)) v->stop();
    if (rootStream_ == &it->second) rootStream_ = nullptr;
    streams_.erase(it);
}

void MovieSound::stopAll() {
    mixer_.stopAll();
    streams_.clear();
    rootStream_ = nullptr;
}

void MovieSound::render(int16_t* out, size_t frames) {
    applySoundTransforms();
    mixer_.render(out, frames, [this](const Mixer::Entry& e) {
        auto it = scriptStarts_.find(e.handle);
        if (it != scriptStarts_.end() && !e.voice->stopping()) it->second.finished = true;
    });
    position_ += frames;
    // Forget the root's marks that no heard position can reach any more,
    // keeping the one in force.
    if (rootStream_ && position_ > kClockHistory) {
        auto& marks = rootStream_->clock->marks;
        const auto& k = *rootStream_->kernel;
        const uint64_t oldest = position_ - kClockHistory;
        if (oldest > rootStream_->outputStart) {
            const uint64_t source =
                (oldest - rootStream_->outputStart) * uint64_t(k.step) / uint64_t(k.phases);
            while (marks.size() > 1 && marks[1].position <= source) marks.pop_front();
        }
    }
}

std::optional<uint32_t> MovieSound::rootFramesDue(uint64_t heard) const {
    if (!rootStream_) return std::nullopt;
    const StreamRun& run = *rootStream_;
    // A stream that started later than what is heard now: the picture
    // waits on the frame that started it.
    if (heard < run.outputStart) return 0;
    const auto& k = *run.kernel;
    const uint64_t source = (heard - run.outputStart) * uint64_t(k.step) / uint64_t(k.phases);
    const StreamClock& clock = *run.clock;
    if (!clock.marks.empty()) {
        auto after = std::upper_bound(
            clock.marks.begin(), clock.marks.end(), source,
            [](uint64_t pos, const StreamClock::Mark& m) { return pos < m.position; });
        const uint64_t step = after == clock.marks.begin() ? 0 : (after - 1)->step;
        if (step > run.steps) return uint32_t(std::min<uint64_t>(step - run.steps, UINT32_MAX));
    }
    // Heard to its end, and the picture shows its last frame: the frame
    // timer takes over.
    if (clock.sourceEnded && source >= clock.delivered) return std::nullopt;
    return 0;
}

std::optional<uint64_t> MovieSound::rootNextFrameHeardAt() const {
    if (!rootStream_) return std::nullopt;
    const StreamRun& run = *rootStream_;
    const StreamClock& clock = *run.clock;
    const auto next =
        std::partition_point(clock.marks.begin(), clock.marks.end(),
                             [&](const StreamClock::Mark& m) { return m.step <= run.steps; });
    if (next == clock.marks.end()) return std::nullopt;
    // The least heard position that rootFramesDue maps onto the mark's
    // source position or beyond.
    const auto& k = *run.kernel;
    return run.outputStart +
           (next->position * uint64_t(k.phases) + uint64_t(k.step) - 1) / uint64_t(k.step);
}

}  // namespace audio
