// Draws every frame of each song movie through MoviePlayer, at full HD and at
// the movies' own 745 x 547, one benchmark per song and size: "whole" draws
// each frame whole with render(), "changes" keeps the frame in its buffer and
// draws only what changed with renderChanges(), as a host that keeps its
// frame does. The figure to watch is frame_time: CPU time per frame drawn
// (goal: under 2 ms at full HD on one core); slowest_frame is the CPU time
// of the slowest frame of the last pass (CPU time, as the machine may be
// shared: waiting for a core would count as drawing), over_2ms how many
// frames of that pass took longer than the goal; drawn_pixels, of
// "changes", the pixels drawn again a frame on average.
//
//   bench_song_frames [--songs=DIR] [--frames=N] [benchmark flags]
//
// DIR holds 101.swf to 120.swf; it defaults to the build tree's songs folder.
// --frames draws only each song's first N frames, for profiling a part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "render/movie_player.h"
#include "swf/error.h"

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {745, 547}};
constexpr double kFrameGoalSeconds = 0.002;
uint32_t framesToDraw = UINT32_MAX;

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// This thread's CPU time in seconds.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void renderAllFrames(benchmark::State& state, const std::vector<uint8_t>& bytes, Size size,
                     bool changesOnly) {
    auto player = swf::MoviePlayer::load(bytes);
    std::vector<uint8_t> pixels(size_t(size.width) * size.height * 4);
    const swf::PixelTarget target{pixels.data(), size.width, size.height, size.width * 4};
    const uint32_t frames = std::min(player->frameCount(), framesToDraw);
    double slowest = 0;
    double drawnPixels = 0;
    int overGoal = 0;
    for (auto _ : state) {
        // One pass over the song as it plays: every frame drawn once.
        slowest = 0;
        drawnPixels = 0;
        overGoal = 0;
        for (uint32_t f = 0; f < frames; ++f) {
            const double start = threadSeconds();
            if (changesOnly) {
                for (const swf::PixelBounds& r :
                     player->renderChanges(target, swf::ScaleMode::ShowAll, swf::Quality::High))
                    drawnPixels += double(r.right - r.left) * double(r.bottom - r.top);
            } else {
                player->render(target, swf::ScaleMode::ShowAll, swf::Quality::High);
            }
            benchmark::DoNotOptimize(pixels.data());
            const double seconds = threadSeconds() - start;
            slowest = std::max(slowest, seconds);
            if (seconds > kFrameGoalSeconds) ++overGoal;
            player->nextFrame(true);
        }
    }
    state.counters["frames"] = frames;
    state.counters["slowest_frame"] = slowest;
    state.counters["over_2ms"] = overGoal;
    // Pixels drawn again a frame, on average: what a host repaints, and
    // what the frame time follows.
    if (changesOnly) state.counters["drawn_pixels"] = drawnPixels / std::max(frames, 1u);
    state.counters["frame_time"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path songs = MIVO_SONGS_DIR;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--songs=", 8) == 0)
            songs = argv[i] + 8;
        else if (std::strncmp(argv[i], "--frames=", 9) == 0)
            framesToDraw = uint32_t(std::strtoul(argv[i] + 9, nullptr, 10));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    // The movies stay alive for the whole run; benchmarks refer to them.
    static std::vector<std::vector<uint8_t>> movies;
    movies.reserve(20);
    for (int id = 101; id <= 120; ++id) {
        const auto path = songs / (std::to_string(id) + ".swf");
        std::vector<uint8_t> bytes = readFile(path);
        try {
            swf::MoviePlayer::load(bytes);
        } catch (const swf::Error& e) {
            std::fprintf(stderr, "bench_song_frames: %s: %s\n", path.c_str(), e.what());
            return 1;
        }
        movies.push_back(std::move(bytes));
        for (Size size : kSizes) {
            for (bool changesOnly : {false, true}) {
                const std::string name =
                    "song/" + std::to_string(id) + "/" + std::to_string(size.width) + "x" +
                    std::to_string(size.height) + (changesOnly ? "/changes" : "/whole");
                benchmark::RegisterBenchmark(name.c_str(), renderAllFrames,
                                             std::cref(movies.back()), size, changesOnly)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
