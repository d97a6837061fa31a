// Movies of version 5 and below keep their strings in the system's code page:
// labels, instance names, export names, a field's text and script strings
// are all read through it, so they meet each other and the scripts as the
// same UTF-8 text; later movies' strings are UTF-8 and left alone.
#include <gtest/gtest.h>

#include <memory>

#include "avm1/action_code.h"
#include "render/movie_player.h"
#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/text.h"
#include "tiny_code_page.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

using mivo_test::TinyCodePage;
const std::string kZhong = mivo_test::kGbkZhong, kWen = mivo_test::kGbkWen;

Lines traced(const Movie& movie, int frames) {
    Lines lines;
    swf::LoadOptions options;
    options.traceOutput = [&lines](const std::string& line) { lines.push_back(line); };
    options.legacyText = std::make_shared<TinyCodePage>();
    const std::vector<uint8_t> bytes = movie.bytes();
    auto player = swf::MoviePlayer::load(bytes, nullptr, nullptr, std::move(options));
    for (int i = 0; i < frames; ++i) player->nextFrame(false);
    EXPECT_EQ(player->scriptMessages(), Lines{});
    return lines;
}

// Frame 1 places a field bound to variable 文 holding 中文 and a clip named
// 中, exported as 中, then jumps by a label in code-page bytes; frame 2
// (labelled 中) traces what the scripts see.
Movie movieOfStrings(uint8_t version) {
    Movie movie = small_movie(version);
    DefineEditText field;
    field.id = 2;
    field.bounds = Rect{0, px(80), 0, px(20)};
    field.variableName = kWen;
    field.initialText = kZhong + kWen;
    Timeline empty;
    empty.showFrame();
    movie.add(defineEditText(field)).add(defineSprite(3, empty)).add(exportAssets({{3, kZhong}}));
    Place named = place(3, 3);
    named.name = kZhong;
    Actions first;
    first.push({kZhong + kWen + "!"}).op(Op::Trace);
    first.constantPool({kWen}).push({Constant{0}}).op(Op::Trace);
    first.push({kZhong + kWen}).op(Op::MbStringLength).op(Op::Trace);
    first.gotoLabel(kZhong).op(Op::Stop);
    movie.add(placeObject2(place(2, 2))).add(placeObject2(named)).add(doAction(first)).showFrame();
    Actions second;
    second.push({kWen}).op(Op::GetVariable).op(Op::Trace);
    second.push({kZhong}).op(Op::GetVariable).push({"_name"}).op(Op::GetMember).op(Op::Trace);
    second.push({"_currentframe"}).op(Op::GetVariable).op(Op::Trace);
    // attachMovie finds the export by its decoded name.
    second.push({5, "copy", kZhong, 3, "_root"}).op(Op::GetVariable).push({"attachMovie"});
    second.op(Op::CallMethod).op(Op::Pop);
    second.push({"copy"}).op(Op::GetVariable).push({"_name"}).op(Op::GetMember).op(Op::Trace);
    movie.add(frameLabel(kZhong)).add(doAction(second)).showFrame();
    return movie;
}

TEST(LegacyText, OldMoviesReadEveryStringInTheCodePage) {
    EXPECT_EQ(traced(movieOfStrings(5), 1), (Lines{"中文!", "文", "2", "中文", "中", "2", "copy"}));
}

TEST(LegacyText, LaterMoviesKeepTheirBytes) {
    // Version 6 strings are UTF-8; these bytes are not, and pass as they are
    // (a field shows such bytes as Latin-1).
    Lines lines = traced(movieOfStrings(6), 1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], kZhong + kWen + "!");
    EXPECT_EQ(lines[1], kWen);
}

TEST(LegacyText, BytesTheCodePageCannotReadBecomeReplacementCharacters) {
    Movie movie = small_movie(4);
    Actions a;
    a.push({"a\xFF" + kZhong}).op(Op::Trace);
    movie.add(doAction(a)).showFrame();
    EXPECT_EQ(traced(movie, 0), (Lines{"a\xEF\xBF\xBD中"}));
}

}  // namespace
}  // namespace avm1::test
