#include "stage_test_util.h"

#include <gtest/gtest.h>

#include "avm1/action_code.h"
#include "swfwriter/display.h"
#include "swfwriter/shape_builder.h"

namespace avm1::test {

using namespace swfw;

Movie small_movie(uint8_t version) {
    Movie movie(version, Rect{0, px(100), 0, px(100)}, 10);
    movie.add(setBackgroundColor(rgb(0xFFFFFF)));
    return movie;
}

Movie twoFrames(const Script& first, const Script& second) {
    Movie movie = small_movie(8);
    movie.add(doAction(first)).showFrame();
    movie.add(doAction(Script().raw(second).stop())).showFrame();
    return movie;
}

Tag square(uint16_t id, uint32_t colour, int side) {
    ShapeBuilder b;
    b.fill(b.addFill(FillStyle::solid(rgb(colour)))).rect(0, 0, px(side), px(side));
    return defineShape3(id, b);
}

Tag red_square() {
    return square(1, 0xFF0000);
}

Actions trace(const std::string& text) {
    Actions a;
    a.push({text}).op(Op::Trace);
    return a;
}

Actions then(Actions a, const Actions& b) {
    auto bytes = b.body();
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t code = bytes[i];
        if (code < 0x80) {
            a.op(code);
            ++i;
        } else {
            size_t length = bytes[i + 1] | bytes[i + 2] << 8;
            a.withPayload(
                code, std::vector<uint8_t>(bytes.begin() + i + 3, bytes.begin() + i + 3 + length));
            i += 3 + length;
        }
    }
    return a;
}

Played play(const Movie& movie, int frames) {
    Played p;
    std::vector<uint8_t> bytes = movie.bytes();
    p.player = swf::MoviePlayer::load(
        bytes, nullptr, nullptr,
        {.traceOutput = [&p](const std::string& line) { p.trace.push_back(line); }});
    for (int i = 0; i < frames; ++i) p.player->nextFrame(true);
    EXPECT_EQ(p.player->scriptMessages(), std::vector<std::string>{});
    return p;
}

uint32_t pixel(swf::MoviePlayer& player, int x, int y) {
    std::vector<uint8_t> pixels(100 * 100 * 4);
    player.render({pixels.data(), 100, 100, 400}, swf::ScaleMode::ShowAll, swf::Quality::High);
    const uint8_t* p = &pixels[(size_t(y) * 100 + size_t(x)) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace avm1::test
