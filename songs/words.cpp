#include "songs/words.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "songs/drawing.h"
#include "songs/motion.h"
#include "swfwriter/font.h"
#include "swfwriter/text.h"

namespace songs {

namespace {

constexpr double kBaseline = 497;      // of the line being sung
constexpr double kNextBaseline = 531;  // of the line after it
constexpr double kFade = 0.3;          // seconds for the band to come and go
const swfw::Rgba kLit = swfw::rgb(0xFFD740);
const swfw::Rgba kNext = swfw::rgb(0xC5D3E8);

// A line as laid out: its text at kWordsHeight, and where each syllable
// stands along it.
struct LaidLine {
    std::vector<SungSyllable> syllables;
    swfw::TextLine text;
    std::vector<std::pair<double, double>> spans;  // pixels from the line's start
    double width = 0;                              // pixels
};

LaidLine layOut(const swfw::Font& font, uint16_t fontId, std::vector<SungSyllable> syllables) {
    LaidLine laid;
    std::u32string text;
    std::vector<std::pair<size_t, size_t>> chars;  // each syllable's characters
    for (const SungSyllable& s : syllables) {
        if (s.startsWord && !text.empty() && !s.text.empty()) text += U' ';
        chars.emplace_back(text.size(), text.size() + s.text.size());
        text += s.text;
    }
    laid.text = swfw::layoutLine(font, fontId, text, static_cast<uint16_t>(swfw::px(kWordsHeight)),
                                 0, 0, swfw::rgb(0xFFFFFF));
    std::vector<double> x{0};
    for (const swfw::GlyphEntry& g : laid.text.record.glyphs)
        x.push_back(x.back() + g.advance / 20.0);
    for (const auto& [first, last] : chars) laid.spans.emplace_back(x[first], x[last]);
    laid.width = laid.text.width / 20.0;
    laid.syllables = std::move(syllables);
    return laid;
}

// Lines too wide for the stage are split between words, as near the middle
// as the words allow.
void layOutFitting(const swfw::Font& font, uint16_t fontId, std::vector<SungSyllable> syllables,
                   std::vector<LaidLine>& out) {
    LaidLine whole = layOut(font, fontId, syllables);
    if (whole.width <= kWordsMaxWidth) {
        out.push_back(std::move(whole));
        return;
    }
    size_t best = 0;
    double bestDistance = 0;
    for (size_t i = 1; i < syllables.size(); ++i) {
        if (!syllables[i].startsWord) continue;
        const double distance = std::abs(whole.spans[i].first - whole.width / 2);
        if (best == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best == 0) throw std::runtime_error("a word too long for the stage");
    std::vector<SungSyllable> rest(syllables.begin() + static_cast<std::ptrdiff_t>(best),
                                   syllables.end());
    syllables.resize(best);
    layOutFitting(font, fontId, std::move(syllables), out);
    layOutFitting(font, fontId, std::move(rest), out);
}

// When each line takes over as the one being sung: as the line before it
// ends, or a little before its own first note when the two run together.
std::vector<double> showTimes(const std::vector<LaidLine>& lines, double from) {
    std::vector<double> times;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k == 0) {
            times.push_back(from);
            continue;
        }
        const SungSyllable& lastBefore = lines[k - 1].syllables.back();
        const double firstNote = lines[k].syllables.front().start;
        double at = std::min(lastBefore.end, firstNote - 0.4);
        at = std::max(at, lastBefore.start + 0.5 * (lastBefore.end - lastBefore.start));
        times.push_back(std::min(at, firstNote));
    }
    return times;
}

// Pixels of the line lit at time t.
double litWidth(const LaidLine& line, double t) {
    double lit = -2;  // nothing, not even the antialiased edge of the first glyph
    for (size_t i = 0; i < line.syllables.size(); ++i) {
        const SungSyllable& s = line.syllables[i];
        if (t < s.start) break;
        const auto [x0, x1] = line.spans[i];
        const double length = s.end - s.start;
        const double done = length > 0 ? std::clamp((t - s.start) / length, 0.0, 1.0) : 1.0;
        lit = x0 + (x1 - x0) * done;
    }
    return lit;
}

swfw::CxForm painted(swfw::Rgba color, double alpha) {
    swfw::CxForm c;
    c.multR = c.multG = c.multB = 0;
    c.addR = color.r;
    c.addG = color.g;
    c.addB = color.b;
    c.multA = static_cast<int32_t>(std::lround(256 * alpha));
    return c;
}

}  // namespace

std::vector<SungLine> sungLines(const Score& score, const Timing& timing) {
    std::vector<SungLine> lines;
    for (const LyricLine& line : score.lines) {
        SungLine sung;
        for (const Syllable& s : line.syllables) {
            sung.syllables.push_back({swfw::utf8ToUtf32(s.text), s.startsWord,
                                      timing.at(score.melody.at(s.firstNote).start),
                                      timing.at(score.melody.at(s.lastNote).end)});
        }
        lines.push_back(std::move(sung));
    }
    return lines;
}

void addWords(Scene& scene, const swfw::TrueTypeFont& ttf, const std::vector<SungLine>& lines,
              double from, double until) {
    std::u32string used = U" ";
    for (const SungLine& line : lines) {
        for (const SungSyllable& s : line.syllables) used += s.text;
    }
    const swfw::Font font = ttf.subset(used, 20480, "Comic Neue Bold");
    const uint16_t fontId = scene.newId();
    scene.define(swfw::defineFont3(fontId, font));

    // The actors share the laid out lines, and keep them alive.
    struct Plan {
        std::vector<LaidLine> laid;
        std::vector<uint16_t> ids;
        std::vector<double> shows;
        // The line being sung at time t.
        size_t lineAt(double t) const {
            const auto it = std::upper_bound(shows.begin(), shows.end(), t);
            return static_cast<size_t>(std::max<std::ptrdiff_t>(0, it - shows.begin() - 1));
        }
        // Where line k starts when set at `scale`.
        double left(size_t k, double scale) const { return (kStageW - laid[k].width * scale) / 2; }
    };
    auto plan = std::make_shared<Plan>();
    for (const SungLine& line : lines) {
        if (line.syllables.empty()) continue;
        layOutFitting(font, fontId, line.syllables, plan->laid);
    }
    if (plan->laid.empty()) throw std::runtime_error("a song without words");
    for (const LaidLine& line : plan->laid) {
        swfw::DefineText d;
        d.id = scene.newId();
        d.version = 2;
        d.bounds = line.text.bounds.grown(swfw::px(2));
        d.records = {line.text.record};
        scene.define(swfw::defineText(d));
        plan->ids.push_back(d.id);
    }
    plan->shows = showTimes(plan->laid, from);
    const std::shared_ptr<const Plan> p = plan;
    const uint16_t firstLine = p->ids.front();
    // How much of the words shows: fading in at `from`, out at `until`.
    auto shown = [=](double t) {
        return std::clamp(std::min((t - from) / kFade + 1, (until - t) / kFade), 0.0, 1.0);
    };
    const double small = kNextWordsHeight / kWordsHeight;

    Drawing band;
    band.fill(swfw::rgba(0x0D1330, 150))
        .roundRect(-20, kWordsBandTop, kStageW + 40, kStageH - kWordsBandTop + 30, 22);
    scene.add({band.define(scene), [=](const Moment& m) {
                   return Pose{{}, fade(shown(m.time)), std::nullopt, std::nullopt};
               }});

    scene.add({firstLine, [=](const Moment& m) {
                   const size_t k = p->lineAt(m.time);
                   return Pose{at(p->left(k, 1), kBaseline), fade(shown(m.time)), std::nullopt,
                               p->ids[k]};
               }});
    // A clip layer whose right edge runs along the line as it is sung, and
    // under it the same line painted in the lit colour.
    Drawing mask;
    mask.fill(swfw::rgb(0xFFFFFF))
        .rect(-kStageW - 40, -kWordsHeight * 1.2, kStageW + 40, kWordsHeight * 1.6);
    scene.add(Actor(
        mask.define(scene),
        [=](const Moment& m) {
            const size_t k = p->lineAt(m.time);
            return Pose{at(p->left(k, 1) + litWidth(p->laid[k], m.time), kBaseline)};
        },
        1));
    scene.add({firstLine, [=](const Moment& m) {
                   const size_t k = p->lineAt(m.time);
                   return Pose{at(p->left(k, 1), kBaseline), painted(kLit, shown(m.time)),
                               std::nullopt, p->ids[k]};
               }});
    scene.add({firstLine, [=](const Moment& m) {
                   const size_t k = p->lineAt(m.time);
                   const size_t next = std::min(k + 1, p->ids.size() - 1);
                   const double alpha = k + 1 < p->ids.size() ? shown(m.time) : 0;
                   return Pose{at(p->left(next, small), kNextBaseline, 0, small),
                               painted(kNext, alpha), std::nullopt, p->ids[next]};
               }});
}

}  // namespace songs
