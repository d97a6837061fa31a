// swfrender: draws frames of a movie into PNG files, writes what it sounds
// like to a WAV file or the two together to a video, or prints what a movie
// holds. Used to look at and listen to the songs and to build the golden
// images.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/movie/sound_summary.h"
#include "audio/mpg123_decoder.h"
#include "iconv_text.h"
#include "options.h"
#include "playthrough.h"
#include "png_output.h"
#include "render/movie_player.h"
#include "swf/error.h"
#include "swf/movie.h"
#include "swf/summary.h"
#include "text/debian_fonts.h"
#include "text/font_names.h"
#include "video_output.h"
#include "wav_output.h"

namespace {

// Movies larger than this are not children's songs; refuse rather than
// read gigabytes into memory.
constexpr std::streamoff kMaxMovieBytes = 256 << 20;

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxMovieBytes) {
        error = "'" + path + "' is not a file of a movie's size";
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return true;
}

// Stage size in whole pixels, at least one each way.
int stagePixels(int twips) {
    return twips >= 40 ? (twips + 10) / 20 : 1;
}

int renderFrames(const swfrender::Options& options, swf::MoviePlayer& player) {
    const int width = options.width ? options.width : stagePixels(player.stageWidthTwips());
    const int height = options.height ? options.height : stagePixels(player.stageHeightTwips());
    if (options.firstFrame > player.frameCount()) {
        std::fprintf(stderr, "swfrender: frame %u asked for, the movie has %u\n",
                     options.firstFrame, player.frameCount());
        return 1;
    }
    const unsigned last = std::min(options.lastFrame, player.frameCount());
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    const swf::PixelTarget target{pixels.data(), width, height, width * 4};
    // Step from the first frame rather than jump, so that sprites inside the
    // movie have advanced as they would have while playing.
    for (unsigned frame = 1; frame < options.firstFrame; ++frame) player.nextFrame(false);
    for (unsigned frame = options.firstFrame; frame <= last; ++frame) {
        if (frame > options.firstFrame) player.nextFrame(false);
        player.render(target, options.fit, options.quality);
        const std::string path =
            options.series ? swfrender::seriesFileName(options.output, frame) : options.output;
        if (!swfrender::writePng(path, pixels, width, height)) {
            std::fprintf(stderr, "swfrender: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// Text in device fonts is drawn with the system's fonts from Debian's
// packages; without them it is left out, and that is said once.
std::shared_ptr<text::FontSource> deviceFonts() {
    static const std::shared_ptr<text::CatalogFontSource> fonts = [] {
        auto source = std::make_shared<text::CatalogFontSource>(text::debianFontCatalog());
        if (!source->face(text::kSans, false, false)) {
            std::fprintf(stderr,
                         "swfrender: no usable font under %s (install %s); text in device "
                         "fonts is not drawn\n",
                         text::kDebianFontFolder, text::kDebianFontPackages);
        }
        for (const std::string& problem : source->problems())
            std::fprintf(stderr, "swfrender: font skipped: %s\n", problem.c_str());
        return source;
    }();
    return fonts;
}

// The movie's bytes and how its old strings are read.
struct MovieInput {
    std::vector<uint8_t> bytes;
    std::shared_ptr<const swf::LegacyText> legacyText;
};

std::unique_ptr<swf::MoviePlayer> load(const MovieInput& input, swf::LoadOptions options = {}) {
    options.legacyText = input.legacyText;
    return swf::MoviePlayer::load(input.bytes, audio::makeMpg123Decoder, deviceFonts(),
                                  std::move(options));
}

// Plays the movie into a WAV file; reports the frames shown and the length.
bool writeAudio(const MovieInput& input, double seconds, const std::string& path, bool report) {
    auto player = load(input);
    swfrender::WavWriter wav(path, swf::MoviePlayer::kAudioRate, swf::MoviePlayer::kAudioChannels);
    if (!wav.ok()) {
        std::fprintf(stderr, "swfrender: cannot write '%s'\n", path.c_str());
        return false;
    }
    swfrender::Playthrough play(*player, seconds);
    std::vector<int16_t> buffer(4096 * 2);
    while (size_t frames = play.next(buffer.data(), 4096)) wav.write(buffer.data(), frames * 2);
    if (!wav.close()) {
        std::fprintf(stderr, "swfrender: cannot write '%s'\n", path.c_str());
        return false;
    }
    if (report) {
        std::fprintf(stderr, "swfrender: %s: %llu frames shown, %llu samples (%.3f s)\n",
                     path.c_str(), static_cast<unsigned long long>(play.framesShown()),
                     static_cast<unsigned long long>(play.position()),
                     double(play.position()) / swf::MoviePlayer::kAudioRate);
    }
    return true;
}

// Sound first, into a temporary WAV file that ffmpeg reads beside the
// pictures; then the same playthrough again for the pictures, at the
// movie's frame rate.
int writeVideo(const swfrender::Options& options, const MovieInput& input) {
    char wavPath[] = "/tmp/swfrender-XXXXXX.wav";
    const int fd = mkstemps(wavPath, 4);
    if (fd < 0) {
        std::fprintf(stderr, "swfrender: cannot make a temporary file for the sound\n");
        return 1;
    }
    close(fd);
    struct Remove {
        const char* path;
        ~Remove() { std::remove(path); }
    } removeWav{wavPath};
    if (!writeAudio(input, options.seconds, wavPath, false)) return 1;

    auto player = load(input);
    // H.264 in yuv420p wants even sizes.
    const int width =
        std::max(2, (options.width ? options.width : stagePixels(player->stageWidthTwips())) & ~1);
    const int height = std::max(
        2, (options.height ? options.height : stagePixels(player->stageHeightTwips())) & ~1);
    const double fps = player->frameRate();
    swfrender::VideoPipe video(width, height, fps, wavPath, options.videoOutput);
    if (!video.ok()) {
        std::fprintf(stderr, "swfrender: %s\n", video.error().c_str());
        return 1;
    }
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    const swf::PixelTarget target{pixels.data(), width, height, width * 4};
    swfrender::Playthrough play(*player, options.seconds);
    std::vector<int16_t> discard(4096 * 2);
    const double samplesPerPicture = swf::MoviePlayer::kAudioRate / fps;
    const auto planned = play.lengthKnown()
                             ? uint64_t(std::ceil(double(play.plannedLength()) / samplesPerPicture))
                             : uint64_t(0);
    for (uint64_t picture = 0; !play.over(); ++picture) {
        const auto at = uint64_t(std::llround(double(picture) * samplesPerPicture));
        while (play.position() < at && play.next(discard.data(), size_t(at - play.position()))) {
        }
        if (play.over()) break;
        player->render(target, options.fit, options.quality);
        if (!video.write(pixels.data(), pixels.size())) break;
        if (planned) {
            std::fprintf(stderr, "\rswfrender: picture %llu of %llu",
                         static_cast<unsigned long long>(picture + 1),
                         static_cast<unsigned long long>(planned));
        } else {
            std::fprintf(stderr, "\rswfrender: picture %llu, frame %u of %u",
                         static_cast<unsigned long long>(picture + 1), player->currentFrame() + 1,
                         player->frameCount());
        }
    }
    std::fputc('\n', stderr);
    if (!video.finish()) {
        std::fprintf(stderr, "swfrender: %s\n", video.error().c_str());
        return 1;
    }
    return 0;
}

// Plays the movie as the player would, then draws the frame it shows.
int advanceAndRender(const swfrender::Options& options, const MovieInput& input) {
    swf::LoadOptions loadOptions;
    if (options.trace)
        loadOptions.traceOutput = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        };
    auto player = load(input, std::move(loadOptions));
    for (unsigned i = 0; i < *options.advance; ++i) player->nextFrame(true);
    for (const std::string& message : player->scriptMessages())
        std::fprintf(stderr, "swfrender: a script was stopped: %s\n", message.c_str());
    if (options.output.empty()) return 0;
    const int width = options.width ? options.width : stagePixels(player->stageWidthTwips());
    const int height = options.height ? options.height : stagePixels(player->stageHeightTwips());
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    player->render({pixels.data(), width, height, width * 4}, options.fit, options.quality);
    if (!swfrender::writePng(options.output, pixels, width, height)) {
        std::fprintf(stderr, "swfrender: cannot write '%s'\n", options.output.c_str());
        return 1;
    }
    return 0;
}

int run(const swfrender::Options& options) {
    MovieInput input;
    std::string error;
    if (!options.codePage.empty() &&
        !(input.legacyText = swfrender::makeIconvText(options.codePage, error))) {
        std::fprintf(stderr, "swfrender: %s\n", error.c_str());
        return 1;
    }
    if (!readFile(options.moviePath, input.bytes, error)) {
        std::fprintf(stderr, "swfrender: %s\n", error.c_str());
        return 1;
    }
    if (options.info) {
        const swf::Movie movie = swf::parseMovie(input.bytes, input.legacyText);
        std::fputs(swf::summarize(movie).c_str(), stdout);
        std::fputs(audio::summarizeSounds(movie).c_str(), stdout);
    }
    if (!options.audioOutput.empty() &&
        !writeAudio(input, options.seconds, options.audioOutput, true))
        return 1;
    if (!options.videoOutput.empty() && writeVideo(options, input) != 0) return 1;
    if (options.advance) return advanceAndRender(options, input);
    if (options.output.empty()) return 0;
    // The timeline's own frames: scripts would stop or divert it.
    swf::LoadOptions timelineOnly;
    timelineOnly.runScripts = false;
    auto player = load(input, std::move(timelineOnly));
    return renderFrames(options, *player);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto options = swfrender::parseOptions(args, error);
    if (!options) {
        if (error == swfrender::kUsage) {
            std::fputs(swfrender::kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "swfrender: %s\n%s", error.c_str(), swfrender::kUsage);
        return 2;
    }
    try {
        return run(*options);
    } catch (const swf::Error& e) {
        std::fprintf(stderr, "swfrender: %s: %s\n", options->moviePath.c_str(), e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swfrender: %s\n", e.what());
    }
    return 1;
}
