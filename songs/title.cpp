#include "songs/title.h"

#include <algorithm>

#include "songs/drawing.h"
#include "songs/motion.h"
#include "swfwriter/font.h"
#include "swfwriter/text.h"

namespace songs {

namespace {

constexpr double kTextHeight = 46;     // pixels, for captions that fit
constexpr double kMaxTextWidth = 640;  // pixels; longer captions are set smaller
constexpr double kBannerTop = 18;
// DejaVu Sans Bold's capitals stand 0.73 of the EM above the baseline.
constexpr double kCapHeight = 0.73;

// A colour transform that paints the text in `color`, keeping its shape.
swfw::CxForm paintedAs(swfw::Rgba color) {
    swfw::CxForm c;
    c.multR = c.multG = c.multB = 0;
    c.addR = color.r;
    c.addG = color.g;
    c.addB = color.b;
    c.multA = color.a;
    return c;
}

}  // namespace

void addTitle(Scene& scene, const swfw::TrueTypeFont& ttf, std::string_view caption,
              const Palette& palette) {
    const std::u32string text = swfw::utf8ToUtf32(caption);
    const swfw::Font font = ttf.subset(text, 1024, "DejaVu Sans Bold");
    const uint16_t fontId = scene.newId();
    scene.define(swfw::defineFont2(fontId, font));

    // Lay out once at full size to learn the width, then fit.
    const auto fullHeight = static_cast<uint16_t>(swfw::px(kTextHeight));
    const double fullWidth =
        swfw::layoutLine(font, fontId, text, fullHeight, 0, 0, palette.title).width / 20.0;
    const double height = kTextHeight * std::min(1.0, kMaxTextWidth / fullWidth);
    const auto heightTwips = static_cast<uint16_t>(swfw::px(height));
    const swfw::TextLine line =
        swfw::layoutLine(font, fontId, text, heightTwips, 0, 0, palette.title);

    swfw::DefineText d;
    d.id = scene.newId();
    d.version = 2;
    d.bounds = line.bounds.grown(swfw::px(2));
    d.records = {line.record};
    scene.define(swfw::defineText(d));

    const double width = line.width / 20.0;
    const double bannerWidth = width + 56;
    const double bannerHeight = kTextHeight * 1.55;
    const double centreX = kStageWidth / 40.0;
    const double centreY = kBannerTop + bannerHeight / 2;
    Drawing banner;
    banner.fill(palette.banner)
        .roundRect(centreX - bannerWidth / 2, kBannerTop, bannerWidth, bannerHeight,
                   bannerHeight / 2);
    banner.stroke(withAlpha(palette.title, 160), 3)
        .roundRect(centreX - bannerWidth / 2 + 5, kBannerTop + 5, bannerWidth - 10,
                   bannerHeight - 10, bannerHeight / 2 - 5);
    scene.add(still(banner.define(scene)));

    const double x = centreX - width / 2;
    const double baseline = centreY + height * kCapHeight / 2;
    scene.add(still(d.id, at(x + 2.5, baseline + 2.5), paintedAs(palette.titleShadow)));
    scene.add(still(d.id, at(x, baseline)));
}

}  // namespace songs
