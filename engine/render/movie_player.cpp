#include "render/movie_player.h"

#include <algorithm>

#include "audio/movie/movie_sound.h"
#include "avm1/stage.h"
#include "render/scene_renderer.h"
#include "render/script_bitmap_painter.h"
#include "render/script_text_engine.h"
#include "render/stage_transform.h"
#include "swf/display_list.h"
#include "swf/error.h"
#include "swf/movie.h"

namespace swf {

namespace {

// The player over one parsed movie: the stage with its timelines and
// scripts, the sound its timelines play, and the renderer with its caches of
// converted geometry.
class ParsedMoviePlayer final : public MoviePlayer {
    using SoundEvent = ButtonSoundEvent;

public:
    ParsedMoviePlayer(Movie movie, audio::Mp3DecoderFactory mp3,
                      std::shared_ptr<text::FontSource> fonts, LoadOptions options)
        : movie_(std::move(movie)),
          sound_(movie_, mp3),
          textEngine_(movie_, fonts),
          painter_(movie_, fonts),
          stage_(
              movie_,
              {options.runScripts, std::move(options.traceOutput), options.maxScriptSteps, &sound_,
               [this](uint16_t button, SoundEvent event) { sound_.buttonSound(button, event); },
               &sound_, &textEngine_, options.screen, std::move(options.localTimeOffset),
               &painter_}),
          root_(stage_.root()),
          renderer_(movie_, std::move(fonts)) {
        renderer_.setReuse(options.reuseDrawings);
        noteFocus();
    }

    int version() const override { return movie_.header.version; }
    double frameRate() const override { return movie_.frameRate(); }
    uint32_t frameCount() const override { return root_.frameCount(); }
    uint32_t currentFrame() const override { return root_.currentFrame(); }
    uint32_t backgroundRgb() const override {
        const Rgba& c = movie_.background;
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }
    int stageWidthTwips() const override { return movie_.header.stage.width(); }
    int stageHeightTwips() const override { return movie_.header.stage.height(); }

    bool nextFrame(bool loop) override {
        sound_.setRootLoops(loop);
        if (viewWidth_ > 0) stage_.setView(viewWidth_, viewHeight_, hostFit_);
        const uint32_t before = root_.currentFrame();
        stage_.advance(loop);
        noteFocus();
        return stage_.scripted() || root_.currentFrame() != before;
    }
    void gotoFrame(uint32_t frame) override {
        // The timeline has nothing to do for the frame it shows, but landing
        // there is a jump all the same: the frame's sounds start again. A
        // host that plays on from a stop relies on it.
        if (std::min(frame, root_.frameCount() - 1) == root_.currentFrame()) {
            sound_.enteredFrame(root_, TimelineObserver::Entry::Jump);
        } else {
            stage_.gotoRoot(frame);
            noteFocus();
        }
    }

    bool runsScripts() const override { return stage_.scripted(); }
    bool rootPlaying() const override { return stage_.rootPlaying(); }
    void setRootPlaying(bool playing) override { stage_.setRootPlaying(playing); }
    void setTraceOutput(std::function<void(const std::string&)> output) override {
        stage_.traceOutput = std::move(output);
    }
    std::vector<std::string> scriptMessages() const override { return stage_.messages(); }

    void mouseMove(double x, double y) override {
        stage_.mouseMove(x, y);
        noteFocus();
    }
    void mouseLeave() override {
        stage_.mouseLeave();
        noteFocus();
    }
    void mouseDown() override {
        stage_.mouseDown();
        noteFocus();
    }
    void mouseUp() override {
        stage_.mouseUp();
        noteFocus();
    }
    void keyDown(uint32_t code, uint32_t character) override {
        stage_.keyDown(code, character);
        noteFocus();
    }
    void mouseWheel(int lines) override {
        stage_.mouseWheel(lines);
        noteFocus();
    }
    void keyUp(uint32_t code, uint32_t character) override {
        stage_.keyUp(code, character);
        noteFocus();
    }
    avm1::ContextMenuOffer contextMenu(double x, double y) override {
        avm1::ContextMenuOffer offer = stage_.contextMenu(x, y);
        noteFocus();
        return offer;
    }
    void chooseMenuItem(size_t index) override {
        stage_.selectMenuItem(index);
        noteFocus();
    }
    Cursor cursor() const override {
        if (stage_.pointerHidden) return Cursor::None;
        return stage_.handCursor() ? Cursor::Hand : Cursor::Arrow;
    }

    void render(const PixelTarget& target, StageFit fit, Quality quality) const override {
        noteView(target, fit);
        renderer_.setFocusRect(focusRect_);
        renderer_.render(root_, target, stage_.fitOver(fit), quality);
    }
    PixelBounds stageBounds(int width, int height, StageFit fit) const override {
        return render::stagePixelBounds(movie_.header.stage, width, height, stage_.fitOver(fit));
    }
    StagePoint stagePoint(double x, double y, int width, int height, StageFit fit) const override {
        const Matrix m =
            render::stageToDevice(movie_.header.stage, width, height, stage_.fitOver(fit));
        const double det = m.a * m.d - m.b * m.c;
        if (det == 0) return {};
        const double dx = x - m.tx, dy = y - m.ty;
        return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det};
    }

    std::vector<PixelBounds> renderChanges(const PixelTarget& target, StageFit fit,
                                           Quality quality) const override {
        noteView(target, fit);
        renderer_.setFocusRect(focusRect_);
        std::vector<PixelBounds> changed;
        for (const raster::IntRect& r :
             renderer_.render(root_, target, stage_.fitOver(fit), quality,
                              /*targetHoldsLastFrame=*/true))
            changed.push_back({r.x0, r.y0, r.x1, r.y1});
        return changed;
    }

    void renderAudio(int16_t* out, size_t frames) override { sound_.render(out, frames); }
    uint64_t audioPosition() const override { return sound_.position(); }
    void stopSounds() override { sound_.stopAll(); }
    bool hasStreamSound() const override { return sound_.rootHasStream(); }
    std::optional<uint32_t> streamFramesDue(uint64_t heardPosition) const override {
        return sound_.rootFramesDue(heardPosition);
    }
    std::optional<uint64_t> nextStreamFrameHeardAt() const override {
        return sound_.rootNextFrameHeardAt();
    }

private:
    // The size and fit frames are drawn with are the view scripts' Stage
    // measures; the stage learns of them as the next frame starts.
    void noteView(const PixelTarget& target, StageFit fit) const {
        viewWidth_ = target.width;
        viewHeight_ = target.height;
        hostFit_ = fit;
    }

    Movie movie_;
    // Declared before the stage, whose timelines tell it of frames from
    // their construction to their destruction.
    audio::MovieSound sound_;
    render::ScriptTextEngine textEngine_;
    render::ScriptBitmapPainter painter_;
    avm1::Stage stage_;
    // Where the focus rectangle is, as the last change of the stage left it
    // (asking runs scripts' property getters: not for a const render).
    std::optional<swf::Rect> focusRect_;
    void noteFocus() { focusRect_ = stage_.focusRect(); }
    TimelineInstance& root_;
    // Rendering does not change what the movie shows, only the renderer's
    // caches, so a const render may use it.
    mutable render::SceneRenderer renderer_;
    mutable int viewWidth_ = 0, viewHeight_ = 0;
    mutable StageFit hostFit_;
};

}  // namespace

std::unique_ptr<MoviePlayer> MoviePlayer::load(std::span<const uint8_t> bytes,
                                               audio::Mp3DecoderFactory mp3,
                                               std::shared_ptr<text::FontSource> fonts,
                                               LoadOptions options) {
    Movie movie = parseMovie(bytes, options.legacyText);
    return std::make_unique<ParsedMoviePlayer>(std::move(movie), mp3, std::move(fonts),
                                               std::move(options));
}

}  // namespace swf
