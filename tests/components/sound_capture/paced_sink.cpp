// Plays the part of a sound card in the control's sound test. Wine plays
// through ALSA, whose file plugin writes the samples into a FIFO; this
// program reads them at the pace a card plays them (44.1 kHz, 16-bit
// stereo) and appends them to a file. Without it the null device behind the
// file plugin swallows sound as fast as Wine hands it over, so neither the
// device position nor the capture would keep time. The file's size at any
// moment is therefore the sound heard by then.
//
// Usage: flashctl_paced_sink FIFO CAPTURE. Runs until killed, through any
// number of writers opening and closing the FIFO.
#include "paced_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBytesPerSecond = 44100.0 * soundtest::kSinkBytesPerFrame;
// Read a few milliseconds at a time: the granularity of the heard position.
constexpr size_t kChunkBytes = 441 * soundtest::kSinkBytesPerFrame;  // 10 ms

// Copies the sound, paced, until an error.
void copyPaced(int in, FILE* out) {
    char chunk[kChunkBytes];
    double consumed = 0;
    Clock::time_point start{};
    bool started = false;
    for (;;) {
        const ssize_t n = read(in, chunk, sizeof(chunk));
        if (n <= 0) return;
        const Clock::time_point now = Clock::now();
        const double due = consumed / kBytesPerSecond;
        // A writer that fell behind is not caught up on: a card that ran dry
        // plays on from where it is.
        if (!started || std::chrono::duration<double>(now - start).count() > due + 0.02) {
            start = now -
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
            started = true;
        }
        if (fwrite(chunk, 1, size_t(n), out) != size_t(n) || fflush(out) != 0) return;
        consumed += double(n);
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(consumed / kBytesPerSecond)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIFO CAPTURE\n", argv[0]);
        return 2;
    }
    FILE* out = std::fopen(argv[2], "ab");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    // Opened for writing too, so that the FIFO never reports an end between
    // two writers, and so that its size is set before the first one writes.
    const int in = open(argv[1], O_RDWR);
    if (in < 0 || fcntl(in, F_SETPIPE_SZ, soundtest::kSinkPipeBytes) < 0) {
        std::perror(argv[1]);
        return 1;
    }
    copyPaced(in, out);
    std::perror("copying the sound");
    return 1;
}
