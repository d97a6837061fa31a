#include <algorithm>
#include <cstring>

#include "raster/internal/blitters.h"
#include "raster/internal/composite.h"
#include "raster/internal/row_sweep.h"
#include "raster/internal/sse2_kernels.h"
#include "raster/internal/touched_cells.h"

namespace raster {

namespace {

// Untouched cells between two runs of touched ones join the runs when there
// are at most this many: one coverage run costs less than three calls.
constexpr int kMergeGap = 16;
// Longest run of per-pixel coverage handed on at once; a multiple of four.
constexpr int kMaxRun = 256;

// Per-pixel coverage collected along a row, handed on in runs.
class CoverageRun {
public:
    CoverageRun(Blitter& out, int originX, int y, int width)
        : out_(out), originX_(originX), y_(y), width_(width) {}

    bool empty() const { return len_ == 0; }
    int end() const { return start_ + len_; }
    bool hasRoomFor(int n) const { return len_ + n <= kMaxRun; }

    void begin(int start) {
        start_ = start;
        len_ = 0;
        any_ = 0;
    }

    // Room for n more values, written by the caller, who also ORs them
    // into any().
    uint8_t* append(int n) {
        uint8_t* p = alphas_ + len_;
        len_ += n;
        return p;
    }
    void noteAny(uint8_t any) { any_ |= any; }
    void fill(uint8_t a, int n) {
        std::memset(append(n), a, size_t(n));
        any_ |= a;
    }
    // Ends the run before a span of coverage `a` at most `room` long: takes up
    // to three of its pixels so that the run is a whole number of fours, which
    // the compositing kernels handle fastest, sends it, and returns how many
    // pixels it took.
    int close(uint8_t a, int room) {
        const int pad = std::min((4 - len_ % 4) % 4, room);
        if (pad > 0) fill(a, pad);
        flush();
        return pad;
    }
    // Sends the run, cut at the box's right side (the cells past it only
    // carry the running sum).
    void flush() {
        const int n = std::min(end(), width_) - start_;
        if (any_ != 0 && n > 0) out_.mask(originX_ + start_, y_, n, alphas_);
        len_ = 0;
    }

private:
    Blitter& out_;
    int originX_, y_, width_;
    int start_ = 0, len_ = 0;
    uint8_t any_ = 0;
    uint8_t alphas_[kMaxRun];
};

// The coverage of `count` cells (whole groups) after the running sum
// `cover`, into alphas, noted in run; zeroes the cells and returns the sum
// after them.
template <FillRule Rule>
float groupCoverage(float* cells, int count, float cover, uint8_t* alphas, CoverageRun& run) {
#if defined(__SSE2__)
    __m128 coverLanes = _mm_set1_ps(cover);
    uint32_t any = 0;
    for (int k = 0; k < count; k += 4) {
        const uint32_t four =
            composite::sse2::groupAlphas(cells + k, coverLanes, Rule == FillRule::EvenOdd);
        std::memcpy(alphas + k, &four, 4);
        any |= four;
    }
    run.noteAny(any != 0 ? 1 : 0);
    return _mm_cvtss_f32(coverLanes);
#else
    uint8_t any = 0;
    for (int k = 0; k < count; k += 4) {
        float sums[4];
        composite::groupSums(cells + k, cover, sums);
        cover = sums[3];
        for (int j = 0; j < 4; ++j) {
            cells[k + j] = 0;
            alphas[k + j] = alphaOf<Rule>(sums[j]);
            any |= alphas[k + j];
        }
    }
    run.noteAny(any);
    return cover;
#endif
}

}  // namespace

template <FillRule Rule>
void sweepCoverageRow(const SweepRow& row, Blitter& out) {
    float* cells = row.cells;
    const int width = row.width;
    CoverageRun run(out, row.originX, row.y, width);
    float cover = 0;
    int x = 0;  // the first cell not yet summed
    takeTouchedRuns(row.bits, row.bitWords, [&](int start, int end) {
        // Past the draw area a run changes nothing that shows, once the gap
        // before it is too long to join it to an earlier run: only its
        // cells need clearing.
        if (start > row.needed + kMergeGap) {
            std::fill(cells + start, cells + end, 0.0f);
            return;
        }
        // A run of touched cells: each pixel's coverage differs.
        const int cellCount = end - start;
        // The untouched cells before it all share the running coverage:
        // a short gap joins the pending run, a long one is a span.
        const int gap = start - x;
        if (gap > 0) {
            const uint8_t a = alphaOf<Rule>(cover);
            if (!run.empty() && gap <= kMergeGap && run.hasRoomFor(gap + cellCount)) {
                run.fill(a, gap);
            } else {
                const int from = run.empty() ? x : x + run.close(a, gap);
                const int spanEnd = std::min(start, width);
                if (a != 0 && spanEnd > from)
                    out.span(row.originX + from, row.y, spanEnd - from, a);
            }
        } else if (!run.empty() && !run.hasRoomFor(cellCount)) {
            run.flush();
        }
        if (run.empty()) run.begin(start);
        uint8_t* alphas = run.append(cellCount);
        // Runs start and end on whole groups of four.
        cover = groupCoverage<Rule>(cells + start, cellCount, cover, alphas, run);
        x = end;
    });
    if (x < width) {
        const uint8_t a = alphaOf<Rule>(cover);
        const int from = run.empty() ? x : x + run.close(a, width - x);
        if (a != 0 && width > from) out.span(row.originX + from, row.y, width - from, a);
    } else if (!run.empty()) {
        run.flush();
    }
}

template void sweepCoverageRow<FillRule::NonZero>(const SweepRow&, Blitter&);
template void sweepCoverageRow<FillRule::EvenOdd>(const SweepRow&, Blitter&);

}  // namespace raster
