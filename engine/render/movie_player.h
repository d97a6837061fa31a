// The engine's face towards its hosts (the movie control, swfrender, the
// benchmarks): load a movie from bytes, step its timeline, draw a frame, and
// mix the sound it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/mp3_decoder.h"
#include "avm1/context_menu.h"
#include "swf/legacy_text.h"
#include "swf/stage_fit.h"
#include "text/font_source.h"

namespace swf {

enum class Quality { Low, Medium, High, Best };

// Whole device pixels; right and bottom are one past the last.
struct PixelBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelBounds&) const = default;
};

// The mouse pointer a host should show over the movie (None: the movie hid
// it, and often draws one of its own).
enum class Cursor { Arrow, Hand, None };

// A point on the stage, in twips.
struct StagePoint {
    double x = 0, y = 0;
    bool operator==(const StagePoint&) const = default;
};

// A 32-bit premultiplied BGRA image owned by the caller (a DIB section, a PNG
// buffer). stride is in bytes.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

struct LoadOptions {
    // Off: timelines play as if the movie had no scripts.
    bool runScripts = true;
    // Every trace() line, in order, as the Flash Player's debug output writes
    // it, from the first frame's scripts on.
    std::function<void(const std::string&)> traceOutput;
    // A script that runs more actions than this at once is stopped (the
    // Flash Player offers to stop one after 15 seconds).
    uint64_t maxScriptSteps = 20'000'000;
    // Off: every frame is drawn whole from nothing, keeping no last frame and
    // no layers of objects with effects; what reuse gives is checked
    // against it.
    bool reuseDrawings = true;
    ScreenSize screen;
    // How many minutes local time is ahead of universal time at a moment
    // (milliseconds since 1970, universal time), for Date's local fields;
    // none: local time is universal time.
    std::function<double(double utcMs)> localTimeOffset;
    // The system's code page, for the strings of movies of version 5 and
    // below (none: they are taken as UTF-8, or Latin-1 where they are not).
    std::shared_ptr<const LegacyText> legacyText;
};

// Threads: a MoviePlayer is used by one thread at a time. A host that mixes
// sound on an audio thread of its own calls renderAudio there and serialises
// it with every other call (nextFrame, gotoFrame, render, ...) through one
// mutex of its own; renderAudio does no I/O and returns in a small fraction
// of the time its samples last.
class MoviePlayer {
public:
    // renderAudio's output: 44.1 kHz, two interleaved channels (left first),
    // signed 16-bit samples.
    static constexpr int kAudioRate = 44100;
    static constexpr int kAudioChannels = 2;

    // Parses the whole movie and runs its first frame's scripts; throws
    // swf::Error (a std::runtime_error) with a clear message when the bytes
    // are not a movie this engine can play. mp3 makes the decoders of MP3
    // sounds; without one they play as silence. fonts gives text in device
    // fonts (no embedded outlines) its faces; without a source that text is
    // not drawn.
    static std::unique_ptr<MoviePlayer> load(std::span<const uint8_t> bytes,
                                             audio::Mp3DecoderFactory mp3 = nullptr,
                                             std::shared_ptr<text::FontSource> fonts = nullptr,
                                             LoadOptions options = {});

    virtual ~MoviePlayer() = default;

    virtual int version() const = 0;
    virtual double frameRate() const = 0;        // frames per second, > 0
    virtual uint32_t frameCount() const = 0;     // >= 1
    virtual uint32_t currentFrame() const = 0;   // 0-based
    virtual uint32_t backgroundRgb() const = 0;  // 0xRRGGBB, from SetBackgroundColor
    virtual int stageWidthTwips() const = 0;
    virtual int stageHeightTwips() const = 0;

    // Plays one frame of the movie as the Flash Player would: events, every
    // playing timeline, the scripts they run, timers. The root timeline
    // wraps at its last frame when loop is true and stays put otherwise.
    // Returns false when nothing can change any more: the root stayed put
    // and the movie runs no scripts. The frame entered starts its sounds (and
    // the stream sound, when it has a block and none plays); the loop flag
    // also tells the stream sound whether to run on from the last frame into
    // the first.
    virtual bool nextFrame(bool loop) = 0;
    // Goes to any frame (clamped), rebuilding the display list as needed,
    // and runs that frame's scripts. The frame landed on starts its sounds,
    // and a stream sound restarts at that frame's block; the frames jumped
    // over play no sound. A host that stops playing there calls stopSounds()
    // afterwards.
    virtual void gotoFrame(uint32_t frame) = 0;

    // Scripts (ActionScript 1 and 2). AVM2 scripts (SWF 9 and later) are
    // not run: such movies show their timelines. A player of timelines only
    // keeps the defaults.
    virtual bool runsScripts() const { return false; }
    // Whether the root timeline plays (scripts' stop() and play() change it).
    virtual bool rootPlaying() const { return true; }
    virtual void setRootPlaying(bool) {}
    // Where trace() lines go from now on (see LoadOptions).
    virtual void setTraceOutput(std::function<void(const std::string&)>) {}
    // Why scripts were stopped (too long, too deep, malformed), oldest first.
    virtual std::vector<std::string> scriptMessages() const { return {}; }

    // Input, for hosts that pass it on: the pointer in stage twips (and
    // when it leaves the movie), the main mouse button, and keys by their
    // code as Key.getCode gives it with the character typed (0 for none).
    // Buttons change state and scripts run before these return.
    virtual void mouseMove(double /*xTwips*/, double /*yTwips*/) {}
    virtual void mouseLeave() {}
    virtual void mouseDown() {}
    virtual void mouseUp() {}
    virtual void keyDown(uint32_t /*code*/, uint32_t /*character*/) {}
    virtual void keyUp(uint32_t /*code*/, uint32_t /*character*/) {}
    // The mouse wheel turned over the movie by this many lines (up when
    // positive).
    virtual void mouseWheel(int /*lines*/) {}
    // The pointer to show over the movie where the last input left it.
    virtual Cursor cursor() const { return Cursor::Arrow; }
    // The right-click menu at a stage point: the items the movie adds and
    // the player's items it hides (its menu's onSelect runs first). The
    // movie's items stay choosable until the next call: chooseMenuItem(i)
    // runs the onSelect of customItems[i] and what it sets off.
    virtual avm1::ContextMenuOffer contextMenu(double /*xTwips*/, double /*yTwips*/) { return {}; }
    virtual void chooseMenuItem(size_t /*index*/) {}

    // Draws the current frame, background included, into target, the stage
    // fitted as the host asks unless a script chose its own scale mode or
    // alignment (Stage.scaleMode, Stage.align), which override the host's.
    virtual void render(const PixelTarget& target, StageFit fit, Quality quality) const = 0;
    // The pixels the stage touches in a width x height output drawn with
    // fit: what a host paints around when it shows another colour there.
    virtual PixelBounds stageBounds(int width, int height, StageFit fit) const = 0;
    // The stage point shown at device position (x, y) of that output (a
    // pixel's centre is at +0.5), through the transform drawing uses: where
    // a host's pointer is, for mouseMove. Points off the stage map beyond it.
    virtual StagePoint stagePoint(double x, double y, int width, int height,
                                  StageFit fit) const = 0;

    // Draws the current frame into a target that still holds the last frame
    // this player drew (by render or renderChanges) into that same buffer, at
    // the same size, fit and quality, as it was left: only what
    // changed is drawn again. A host that keeps its frame in a buffer of its
    // own then draws, and copies to the screen, little when little moves.
    // Returns the rectangles of target that changed, which do not overlap
    // (none: the frame looks as the last one did); the rest of target
    // already shows the current frame. Another target (buffer, size, fit)
    // is drawn whole and returned whole.
    virtual std::vector<PixelBounds> renderChanges(const PixelTarget& target, StageFit fit,
                                                   Quality quality) const = 0;

    // Sound. Loading starts the sounds of the first frame: a host that does
    // not play at once calls stopSounds().

    // Writes the next `frames` sample frames of the movie's sound into out
    // (2 * frames samples, kAudioRate, kAudioChannels interleaved), replacing
    // what was there; silence when nothing plays. Advances audioPosition().
    virtual void renderAudio(int16_t* out, size_t frames) = 0;
    // Sample frames written by renderAudio since the movie was loaded: the
    // position the sound clock counts in.
    virtual uint64_t audioPosition() const = 0;
    // Stops every sound playing now, event sounds and stream sounds, in root
    // and sprites, with a short fade so that nothing clicks. The timeline
    // starts new ones as it plays on.
    virtual void stopSounds() = 0;
    // True when the root timeline has stream sound somewhere: while it plays
    // it drives the clock (see streamFramesDue).
    virtual bool hasStreamSound() const = 0;
    // The root's stream sound as the clock. heardPosition is the audioPosition
    // whose sample the listener hears now (the host subtracts what its device
    // still holds queued). Returns how many frames nextFrame must advance so
    // that the picture shows the frame whose stream block is heard: 0 while
    // the picture is ahead or a restarted stream has not reached the ear yet,
    // more than 1 when drawing fell behind (advance them all, draw once, so
    // the sound never waits). Returns nullopt when no root stream sound is
    // heard at that position: the host's frame timer drives the movie then.
    virtual std::optional<uint32_t> streamFramesDue(uint64_t heardPosition) const = 0;
    // The heard position from which streamFramesDue asks for the next frame,
    // so that a host can wake just then instead of polling; nullopt when no
    // root stream sound drives the clock or the next frame's sound is not
    // read yet.
    virtual std::optional<uint64_t> nextStreamFrameHeardAt() const = 0;
};

}  // namespace swf
