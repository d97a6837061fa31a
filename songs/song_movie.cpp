#include "songs/song_movie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "songs/abc_compiler.h"
#include "songs/loudness.h"
#include "songs/midi_file.h"
#include "songs/mp3_encoder.h"
#include "songs/scenes.h"
#include "songs/title.h"
#include "songs/words.h"
#include "swfwriter/sound.h"

namespace songs {

namespace {

// How long the figures take to start dancing and to come to rest.
constexpr double kSettle = 0.8;

std::vector<Moment> momentsOf(const SongPlan& plan, int loopFrames) {
    const Timing& t = plan.performance.timing;
    std::vector<Moment> moments(static_cast<size_t>(plan.frames));
    for (int f = 0; f < plan.frames; ++f) {
        Moment& m = moments[static_cast<size_t>(f)];
        m.time = f / plan.framesPerSecond;
        m.loop = static_cast<double>(f % loopFrames) / loopFrames;
        m.beat = t.beats(m.time);
        m.beatsPerBar = t.beatsPerBar;
        const double in = std::clamp((m.time - t.introStart + kSettle) / kSettle, 0.0, 1.0);
        const double out = std::clamp((t.musicEnd - m.time) / kSettle, 0.0, 1.0);
        m.swing = std::min(in, out);
    }
    return moments;
}

// The stream sound: its head, and a block in each of the movie's frames.
// The MP3 frames past the movie's last frame hold only LAME's padding, the
// silence after the performance; their blocks are left out.
void addSound(Scene& scene, const Mp3Stream& mp3, double framesPerSecond, int frames) {
    swfw::Mp3StreamSound sound = swfw::mp3StreamSound(mp3.bytes, framesPerSecond, mp3.latency);
    sound.blocks.resize(static_cast<size_t>(frames), swfw::mp3StreamBlock(0, 0, {}));
    scene.head(std::move(sound.head));
    scene.perFrame(std::move(sound.blocks));
}

}  // namespace

std::filesystem::path tuneSource(const std::filesystem::path& tunes, const Song& song) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", song.number);
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tunes, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".abc") {
            found.push_back(entry.path());
        }
    }
    if (error) throw SourceError(tunes.string() + ": " + error.message());
    if (found.size() != 1) {
        throw SourceError(tunes.string() + ": " + std::to_string(found.size()) + " sources named " +
                          prefix + "*.abc for \"" + std::string(song.caption) + "\", not one");
    }
    return found.front();
}

SongPlan planSong(const Song& song, const Workshop& workshop) {
    const std::filesystem::path source = tuneSource(workshop.tunes, song);
    SongPlan plan;
    const std::vector<uint8_t> midi = compileAbc(workshop.abc2midi, source);
    try {
        plan.score = readScore(readMidiFile(midi), source.string());
    } catch (const MidiError& e) {
        throw SourceError(source.string() + ": " + e.what());
    }
    plan.performance = arrange(plan.score, song.style);
    plan.framesPerSecond = tempoOf(song.scene).framesPerSecond;
    plan.frames =
        static_cast<int>(std::ceil(plan.performance.timing.length * plan.framesPerSecond));
    return plan;
}

namespace {

swfw::Movie buildSongMovie(const Song& song, const Workshop& workshop) {
    const SongPlan plan = planSong(song, workshop);
    const Timing& timing = plan.performance.timing;
    const auto samples =
        static_cast<size_t>(std::lround(plan.frames * kSampleRate / plan.framesPerSecond));
    StereoSamples music = workshop.synth.render(plan.performance.events, samples);
    levelLoudness(music);
    const Mp3Stream mp3 = encodeMp3(music, kMp3Kbps);

    Scene scene(momentsOf(plan, tempoOf(song.scene).frames), plan.framesPerSecond);
    addSound(scene, mp3, plan.framesPerSecond, plan.frames);
    buildScene(scene, song);

    const std::vector<SungLine> lines = sungLines(plan.score, timing);
    TitleMoves moves;
    moves.rise = std::max(1.0, timing.tuneStart - 0.6);
    moves.fall = timing.musicEnd - 0.4;
    addTitle(scene, workshop.titleFont, std::to_string(song.number) + ". " + plan.score.title,
             song.palette, moves);
    addWords(scene, workshop.wordsFont, lines, moves.rise + 0.3, moves.fall);

    swfw::Movie movie(kSwfVersion, {0, kStageWidth, 0, kStageHeight}, plan.framesPerSecond);
    scene.writeTo(movie, song.palette.skyBottom);
    return movie;
}

}  // namespace

std::vector<uint8_t> songMovieBytes(const Song& song, const Workshop& workshop) {
    return buildSongMovie(song, workshop).bytes(swfw::Compression::Zlib);
}

void writeSongMovie(const std::filesystem::path& folder, const Song& song,
                    const Workshop& workshop) {
    std::filesystem::create_directories(folder);
    const auto path = folder / (std::to_string(resourceId(song)) + ".swf");
    buildSongMovie(song, workshop).save(path, swfw::Compression::Zlib);
}

}  // namespace songs
