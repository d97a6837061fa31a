// swfrender: draws frames of a movie into PNG files, or prints what a movie
// holds. Used to look at the songs and to build the golden images.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "options.h"
#include "png_output.h"
#include "render/movie_player.h"
#include "swf/error.h"
#include "swf/movie.h"
#include "swf/summary.h"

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
        player.render(target, options.scale, options.quality);
        const std::string path =
            options.series ? swfrender::seriesFileName(options.output, frame) : options.output;
        if (!swfrender::writePng(path, pixels, width, height)) {
            std::fprintf(stderr, "swfrender: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int run(const swfrender::Options& options) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readFile(options.moviePath, bytes, error)) {
        std::fprintf(stderr, "swfrender: %s\n", error.c_str());
        return 1;
    }
    if (options.info) std::fputs(swf::summarize(swf::parse_movie(bytes)).c_str(), stdout);
    if (options.output.empty()) return 0;
    auto player = swf::MoviePlayer::load(bytes);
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
