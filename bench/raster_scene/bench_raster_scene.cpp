// The standard scene at two sizes, drawn by our rasterizer and by cairo in
// the same run so that the two timings share the machine's state.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "raster/canvas.h"
#include "scene.h"

namespace {

const raster::Rgba kWhite{255, 255, 255, 255};

void drawOurs(raster::Canvas& canvas, const std::vector<bench::ScenePath>& scene) {
    canvas.clear(kWhite);
    raster::Path path;
    for (const bench::ScenePath& s : scene) {
        path.clear();
        path.moveTo(s.startX, s.startY);
        for (const bench::QuadSegment& q : s.segments) path.quadTo(q.cx, q.cy, q.x, q.y);
        path.close();
        canvas.fill(path, raster::FillRule::NonZero, raster::Paint::solid({s.r, s.g, s.b, s.a}));
    }
}

void drawCairo(cairo_t* cr, const std::vector<bench::ScenePath>& scene) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const bench::ScenePath& s : scene) {
        // cairo has cubic curves only; a quadratic raised to a cubic is the same curve.
        double x = s.startX, y = s.startY;
        cairo_move_to(cr, x, y);
        for (const bench::QuadSegment& q : s.segments) {
            cairo_curve_to(cr, x + 2.0 / 3 * (q.cx - x), y + 2.0 / 3 * (q.cy - y),
                           q.x + 2.0 / 3 * (q.cx - q.x), q.y + 2.0 / 3 * (q.cy - q.y), q.x, q.y);
            x = q.x;
            y = q.y;
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0, s.a / 255.0);
        cairo_fill(cr);
    }
}

struct OurTarget {
    OurTarget(int w, int h)
        : pixels(size_t(w) * size_t(h) * 4), canvas(pixels.data(), w, h, w * 4) {}
    std::vector<uint8_t> pixels;
    raster::Canvas canvas;
};

struct CairoTarget {
    CairoTarget(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
          cr(cairo_create(surface)) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    ~CairoTarget() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    CairoTarget(const CairoTarget&) = delete;
    CairoTarget& operator=(const CairoTarget&) = delete;
    cairo_surface_t* surface;
    cairo_t* cr;
};

void setCounters(benchmark::State& state, int w, int h) {
    state.counters["paths/s"] =
        benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void BM_Ours(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::vector<bench::ScenePath> scene = bench::makeScene(w, h);
    OurTarget target(w, h);
    for (auto _ : state) {
        drawOurs(target.canvas, scene);
        benchmark::DoNotOptimize(target.pixels.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, w, h);
}

void BM_Cairo(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::vector<bench::ScenePath> scene = bench::makeScene(w, h);
    CairoTarget target(w, h);
    for (auto _ : state) {
        drawCairo(target.cr, scene);
        cairo_surface_flush(target.surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target.surface));
        benchmark::ClobberMemory();
    }
    setCounters(state, w, h);
}

// The machine is shared: with --benchmark_repetitions the fastest run is the
// figure least disturbed by other work.
double fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

BENCHMARK(BM_Ours)
    ->Args({1920, 1080})
    ->Args({745, 547})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_Cairo)
    ->Args({1920, 1080})
    ->Args({745, 547})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// Before timing anything, draw the scene both ways and say how far apart
// the pixels are: a fast rasterizer that draws something else proves nothing.
void compareOutputs(int w, int h) {
    const std::vector<bench::ScenePath> scene = bench::makeScene(w, h);
    OurTarget ours(w, h);
    CairoTarget theirs(w, h);
    drawOurs(ours.canvas, scene);
    drawCairo(theirs.cr, scene);
    cairo_surface_flush(theirs.surface);
    const uint8_t* data = cairo_image_surface_get_data(theirs.surface);
    const int stride = cairo_image_surface_get_stride(theirs.surface);
    double sum = 0;
    int worst = 0;
    long over8 = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 4; ++x) {
            const int d = std::abs(int(ours.pixels[size_t(y) * size_t(w) * 4 + size_t(x)]) -
                                   int(data[size_t(y) * size_t(stride) + size_t(x)]));
            sum += d;
            worst = d > worst ? d : worst;
            over8 += d > 8;
        }
    }
    std::printf("%dx%d: mean channel difference from cairo %.3f, largest %d, %.4f%% over 8\n", w, h,
                sum / (double(w) * h * 4), worst, 100.0 * double(over8) / (double(w) * h * 4));
}

// `--profile=WxH,N` draws our scene N times at that size and nothing else,
// for instruction counts under callgrind (repeatable where timings are not).
// Prints an FNV-1a hash of the pixels, so that builds can be compared.
bool profileRun(const char* arg) {
    int w = 0, h = 0, n = 0;
    if (std::sscanf(arg, "--profile=%dx%d,%d", &w, &h, &n) != 3 || w <= 0 || h <= 0 || n <= 0)
        return false;
    const std::vector<bench::ScenePath> scene = bench::makeScene(w, h);
    OurTarget target(w, h);
    for (int i = 0; i < n; ++i) drawOurs(target.canvas, scene);
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : target.pixels) hash = (hash ^ b) * 1099511628211ull;
    std::printf("%dx%d drawn %d times, pixels %016llx\n", w, h, n, (unsigned long long)hash);
    return true;
}

// This thread's CPU time in milliseconds: on a shared machine, time spent
// waiting for a core would count against whichever side was waiting.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The fastest of `draws` timed calls of draw(), in milliseconds of CPU time.
template <class Draw>
double fastestDraw(int draws, Draw draw) {
    double best = 1e300;
    for (int i = 0; i < draws; ++i) {
        const double start = threadMs();
        draw();
        best = std::min(best, threadMs() - start);
    }
    return best;
}

// `--rounds=N` times ours and cairo in turns, N rounds at each size, and
// prints cairo's time over ours for each round and their range. On a shared
// machine, turns close together see the same load, which separate
// benchmark runs do not.
bool roundsRun(const char* arg) {
    int rounds = 0;
    if (std::sscanf(arg, "--rounds=%d", &rounds) != 1 || rounds <= 0) return false;
    constexpr int kDraws = 5;  // per turn; the fastest counts
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{745, 547}}) {
        const std::vector<bench::ScenePath> scene = bench::makeScene(w, h);
        OurTarget ours(w, h);
        CairoTarget theirs(w, h);
        double lo = 1e300, hi = 0;
        for (int r = 0; r < rounds; ++r) {
            const double oursMs = fastestDraw(kDraws, [&] {
                drawOurs(ours.canvas, scene);
                benchmark::DoNotOptimize(ours.pixels.data());
                benchmark::ClobberMemory();
            });
            const double cairoMs = fastestDraw(kDraws, [&] {
                drawCairo(theirs.cr, scene);
                cairo_surface_flush(theirs.surface);
                benchmark::DoNotOptimize(cairo_image_surface_get_data(theirs.surface));
                benchmark::ClobberMemory();
            });
            const double ratio = cairoMs / oursMs;
            lo = std::min(lo, ratio);
            hi = std::max(hi, ratio);
            std::printf("%dx%d round %d: ours %.2f ms, cairo %.2f ms, cairo/ours %.2f\n", w, h,
                        r + 1, oursMs, cairoMs, ratio);
        }
        std::printf("%dx%d: cairo/ours %.2f-%.2f over %d rounds\n", w, h, lo, hi, rounds);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--profile=", 10) == 0) {
        if (profileRun(argv[1])) return 0;
        std::fprintf(stderr, "usage: bench_raster_scene --profile=WIDTHxHEIGHT,COUNT\n");
        return 1;
    }
    if (argc == 2 && std::strncmp(argv[1], "--rounds=", 9) == 0) {
        if (roundsRun(argv[1])) return 0;
        std::fprintf(stderr, "usage: bench_raster_scene --rounds=COUNT\n");
        return 1;
    }
    compareOutputs(1920, 1080);
    compareOutputs(745, 547);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
