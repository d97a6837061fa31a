// Typing into input text fields: the editing rules alone (restrict,
// maxChars, erasing), then keys and the pointer on a stage: the caret and
// selection as Selection reports them, onChanged and listeners, the bound
// variable, replaceSel, the mouse wheel, and the selection and caret drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "avm1/text.h"
#include "avm1/text_edit.h"
#include "stage_test_util.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"
#include "text/catalog_font_source.h"
#include "text/debian_fonts.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

TEST(TextEdit, RestrictRules) {
    const struct {
        const char* rule;
        char32_t typed;
        std::optional<char32_t> entered;
    } cases[] = {
        {"0-9", U'5', U'5'},
        {"0-9", U'a', std::nullopt},
        {"A-Z ", U'q', U'Q'},  // capitals only: typed in lower case, entered in upper
        {"A-Z ", U' ', U' '},
        {"^0-9", U'7', std::nullopt},
        {"^0-9", U'x', U'x'},
        {"a-z^q", U'q', std::nullopt},  // all letters but q
        {"a-z^q", U'r', U'r'},
        {"0-9\\-", U'-', U'-'},
        {"0-9\\-", U'+', std::nullopt},
        {"\\^", U'^', U'^'},
        {"\u00e0-\u00ff", U'\u00e9', U'\u00e9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharRestriction(text::decode(c.rule)).admit(c.typed), c.entered)
            << c.rule << " " << uint32_t(c.typed);
    }
}

TEST(TextEdit, TypingAndErasing) {
    CharRestriction digits(U"0-9");
    const struct {
        const char* what;
        TextEdit before;
        std::function<bool(TextEdit&)> edit;
        std::u32string text;
        size_t caret;
        bool changed;
    } cases[] = {
        {"typed at the caret",
         {U"ac", 1, 1},
         [](TextEdit& e) { return e.replaceSelection(U"b"); },
         U"abc",
         2,
         true},
        {"over the selection",
         {U"abcd", 3, 1},
         [](TextEdit& e) { return e.replaceSelection(U"X"); },
         U"aXd",
         2,
         true},
        {"as far as maxChars",
         {U"ab", 2, 2},
         [](TextEdit& e) { return e.replaceSelection(U"cde", 4); },
         U"abcd",
         4,
         true},
        {"full",
         {U"abcd", 4, 4},
         [](TextEdit& e) { return e.replaceSelection(U"e", 4); },
         U"abcd",
         4,
         false},
        {"full, but replacing",
         {U"abcd", 0, 2},
         [](TextEdit& e) { return e.replaceSelection(U"xyz", 4); },
         U"xycd",
         2,
         true},
        {"refused by restrict",
         {U"1", 1, 1},
         [&](TextEdit& e) { return e.replaceSelection(U"a", 0, &digits); },
         U"1",
         1,
         false},
        {"backspace",
         {U"abc", 2, 2},
         [](TextEdit& e) { return e.eraseBackward(); },
         U"ac",
         1,
         true},
        {"backspace at the start",
         {U"abc", 0, 0},
         [](TextEdit& e) { return e.eraseBackward(); },
         U"abc",
         0,
         false},
        {"backspace over a selection",
         {U"abcd", 1, 3},
         [](TextEdit& e) { return e.eraseBackward(); },
         U"ad",
         1,
         true},
        {"delete", {U"abc", 1, 1}, [](TextEdit& e) { return e.eraseForward(); }, U"ac", 1, true},
        {"delete at the end",
         {U"abc", 3, 3},
         [](TextEdit& e) { return e.eraseForward(); },
         U"abc",
         3,
         false},
        {"places past the end held in",
         {U"ab", 9, 7},
         [](TextEdit& e) { return e.replaceSelection(U"c"); },
         U"abc",
         3,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextEdit e = c.before;
        EXPECT_EQ(c.edit(e), c.changed);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.caret, c.caret);
        EXPECT_EQ(e.anchor, c.caret);
    }
}

// Key codes as Key.getCode gives them.
constexpr uint32_t kBackspace = 8, kEnter = 13, kShift = 16, kEnd = 35, kHome = 36, kLeft = 37,
                   kUp = 38, kRight = 39, kDown = 40, kDelete = 46;

// A movie whose frame 1 makes field t (input, at (10, 10), 80 x 20 pixels,
// 12 point Times) and runs `script`; with the system's fonts.
struct Typing {
    Lines trace;
    std::unique_ptr<swf::MoviePlayer> player;

    explicit Typing(const Actions& script, int height = 20) {
        Movie movie = small_movie(8);
        Script s;
        s.run(call("createTextField", {"t", 1, 10, 10, 80, height}));
        s.set("t.type", "input");
        movie.add(doAction(Script().raw(s).raw(script).stop())).showFrame();
        const std::vector<uint8_t> bytes = movie.bytes();
        auto fonts = std::make_shared<::text::CatalogFontSource>(::text::debianFontCatalog());
        player = swf::MoviePlayer::load(
            bytes, nullptr, fonts,
            {.traceOutput = [this](const std::string& line) { trace.push_back(line); }});
        EXPECT_EQ(player->scriptMessages(), Lines{});
    }
    void press(uint32_t code, uint32_t character = 0) {
        player->keyDown(code, character);
        player->keyUp(code, character);
    }
    void type(const std::string& characters) {
        for (char c : characters) press(uint32_t(std::toupper(c)), uint32_t(c));
    }
};

// After each key goes up: what the field holds (`shown`), then the
// selection's begin, end and caret as Selection reports them.
Script reportEachKey(const Expr& shown) {
    Script s;
    const Expr report =
        plus(plus(plus(plus(plus(plus(shown, "|"), call("Selection.getBeginIndex")), ","),
                       call("Selection.getEndIndex")),
                  ","),
             call("Selection.getCaretIndex"));
    s.set("k", make("Object"));
    s.set("k.onKeyUp", function(Script().trace(report).actions()));
    s.run(call("Key.addListener", {ref("k")}));
    s.run(call("Selection.setFocus", {ref("t")}));
    return s;
}

struct Key {
    enum { Press, Hold, Release } how;
    uint32_t code;
    uint32_t character = 0;
    std::string after;  // traced when it goes up
};

void run(Typing& t, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        SCOPED_TRACE(k.after);
        t.trace.clear();
        if (k.how != Key::Release) t.player->keyDown(k.code, k.character);
        if (k.how != Key::Hold) t.player->keyUp(k.code, k.character);
        EXPECT_EQ(t.trace, k.how == Key::Hold ? Lines{} : Lines{k.after});
    }
}

TEST(TextInput, KeysEditAtTheCaret) {
    Typing t(reportEachKey(ref("t.text")));
    run(t, {
               {Key::Press, 'A', 'a', "a|1,1,1"},
               {Key::Press, 'B', 'b', "ab|2,2,2"},
               {Key::Press, 'C', 'c', "abc|3,3,3"},
               {Key::Press, kLeft, 0, "abc|2,2,2"},
               {Key::Hold, kShift},
               {Key::Press, kLeft, 0, "abc|1,2,1"},
               {Key::Press, kHome, 0, "abc|0,2,0"},
               {Key::Release, kShift, 0, "abc|0,2,0"},
               {Key::Press, 'X', 'X', "Xc|1,1,1"},
               {Key::Press, kEnd, 0, "Xc|2,2,2"},
               {Key::Press, kBackspace, 8, "X|1,1,1"},
               {Key::Press, kHome, 0, "X|0,0,0"},
               {Key::Press, kRight, 0, "X|1,1,1"},
               {Key::Press, kRight, 0, "X|1,1,1"},
               {Key::Press, kHome, 0, "X|0,0,0"},
               {Key::Press, kDelete, 0, "|0,0,0"},
               {Key::Press, kEnter, '\r', "|0,0,0"},  // one line only
               {Key::Press, ' ', ' ', " |1,1,1"},
               {Key::Press, 0xDC, 0x00E9, " \u00e9|2,2,2"},  // é, by its character
           });
}

TEST(TextInput, MultilineFieldsTakeEnterAndUpDown) {
    Script s;
    s.set("t.multiline", true);
    Typing t(then(s, reportEachKey(ref("t.length"))), 60);
    run(t, {
               {Key::Press, 'A', 'a', "1|1,1,1"},
               {Key::Press, 'A', 'a', "2|2,2,2"},
               {Key::Press, kEnter, '\r', "3|3,3,3"},
               {Key::Press, 'B', 'b', "4|4,4,4"},
               {Key::Press, kUp, 0, "4|1,1,1"},  // the same place one line up
               {Key::Press, kDown, 0, "4|4,4,4"},
               {Key::Press, kDown, 0, "4|4,4,4"},  // the last line: its end
               {Key::Press, kHome, 0, "4|3,3,3"},  // the start of its line
               {Key::Press, kUp, 0, "4|0,0,0"},
               {Key::Press, kEnd, 0, "4|2,2,2"},
           });
}

TEST(TextInput, MaxCharsRestrictAndPassword) {
    Script s;
    s.set("t.maxChars", 3).set("t.restrict", "a-z").set("t.password", true);
    s.trace(ref("t.restrict"));
    Typing t(then(s, reportEachKey(ref("t.text"))));
    EXPECT_EQ(t.trace, Lines{"a-z"});
    run(t, {
               {Key::Press, 'A', 'A', "a|1,1,1"},
               {Key::Press, '1', '1', "a|1,1,1"},
               {Key::Press, 'B', 'b', "ab|2,2,2"},
               {Key::Press, 'C', 'c', "abc|3,3,3"},
               {Key::Press, 'D', 'd', "abc|3,3,3"},
           });
}

TEST(TextInput, ChangesTellHandlersListenersAndTheVariable) {
    Script s;
    s.set("t.variable", "v");
    s.set("t.onChanged",
          function(
              Script().trace(plus(plus(plus("changed ", ref("f.text")), " "), ref("v"))).actions(),
              {"f"}));
    s.set("o", make("Object"));
    // The listener hears once, then leaves.
    s.set("o.onChanged", function(Script()
                                      .trace(plus("listener ", ref("f._name")))
                                      .run(call("t.removeListener", {ref("o")}))
                                      .actions(),
                                  {"f"}));
    s.run(call("t.addListener", {ref("o")}));
    s.run(call("Selection.setFocus", {ref("t")}));
    Typing t(s);
    t.type("hi");
    t.press(kLeft);  // moves, changes nothing
    EXPECT_EQ(t.trace, (Lines{"changed h h", "listener t", "changed hi hi"}));
    t.trace.clear();
    t.press(kBackspace, 8);
    EXPECT_EQ(t.trace, (Lines{"changed i i"}));
}

TEST(TextInput, SelectionAndReplaceSelByScript) {
    Script s;
    s.set("t.text", "abcdef");
    s.trace(call("Selection.getCaretIndex"));  // no field focused
    s.run(call("Selection.setFocus", {ref("t")}));
    s.trace(plus(plus(call("Selection.getBeginIndex"), ","), call("Selection.getEndIndex")));
    s.run(call("Selection.setSelection", {1, 3}));
    s.run(call("t.replaceSel", {"XY Z"}));
    s.trace(ref("t.text")).trace(call("Selection.getCaretIndex"));
    s.run(call("Selection.setFocus", {Null{}}));
    s.trace(call("Selection.getFocus"));
    Typing t(s);
    EXPECT_EQ(t.trace, (Lines{"-1", "0,6", "aXY Zdef", "5", "null"}));
}

TEST(TextInput, ThePointerPlacesTheCaretAndDragSelects) {
    Script s;
    s.set("t.text", "abcdef");
    s.set("m", make("Object"));
    s.set("m.onMouseUp", function(Script()
                                      .trace(plus(plus(plus(plus(call("Selection.getFocus"), " "),
                                                            call("Selection.getBeginIndex")),
                                                       ","),
                                                  call("Selection.getEndIndex")))
                                      .actions()));
    s.run(call("Mouse.addListener", {ref("m")}));
    Typing t(s);
    auto at = [&](double x, double y) { t.player->mouseMove(x * 20, y * 20); };
    at(11, 20);
    t.player->mouseDown();
    t.player->mouseUp();
    at(89, 20);
    t.player->mouseDown();
    at(30, 20);
    at(11, 20);
    t.player->mouseUp();
    t.player->keyDown(kShift, 0);
    at(89, 20);
    t.player->mouseDown();
    t.player->mouseUp();
    t.player->keyUp(kShift, 0);
    at(50, 60);  // off the field: the focus goes
    t.player->mouseDown();
    t.player->mouseUp();
    EXPECT_EQ(t.trace, (Lines{"_level0.t 0,0", "_level0.t 0,6", "_level0.t 6,6", "null -1,-1"}));
}

TEST(TextInput, TheWheelScrollsTheFieldUnderThePointer) {
    Script s;
    s.set("t.multiline", true);
    s.set("t.text", "1\r2\r3\r4\r5\r6\r7\r8");
    s.set("t.onScroller", function(Script().trace(plus("scroll ", ref("t.scroll"))).actions()));
    s.set("m", make("Object"));
    s.set("m.onMouseWheel", function(Script().trace(plus("wheel ", ref("d"))).actions(), {"d"}));
    s.run(call("Mouse.addListener", {ref("m")}));
    Typing t(s, 40);
    t.player->mouseMove(40 * 20, 20 * 20);
    t.player->mouseWheel(-2);
    t.player->mouseWheel(-100);
    t.player->mouseWheel(1);
    t.player->mouseMove(40 * 20, 80 * 20);
    t.player->mouseWheel(-1);  // not over the field
    EXPECT_EQ(t.trace, (Lines{"wheel -2", "scroll 3", "wheel -100", "scroll 7", "wheel 1",
                              "scroll 6", "wheel -1"}));
}

}  // namespace
}  // namespace avm1::test

namespace avm1::test {
namespace {

// The frame as 0xRRGGBB pixels, 100 x 100.
std::vector<uint32_t> frame(swf::MoviePlayer& player) {
    std::vector<uint8_t> bgra(100 * 100 * 4);
    player.render({bgra.data(), 100, 100, 400}, swf::ScaleMode::ShowAll, swf::Quality::High);
    std::vector<uint32_t> out;
    for (size_t i = 0; i < bgra.size(); i += 4)
        out.push_back(uint32_t(bgra[i + 2]) << 16 | uint32_t(bgra[i + 1]) << 8 | bgra[i]);
    return out;
}

int countIn(const std::vector<uint32_t>& f, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += f[size_t(y) * 100 + size_t(x)] == rgb;
    return n;
}

// Pixels of column x, rows y0..y1, that are mostly blue (edges smoothed).
int bluishIn(const std::vector<uint32_t>& f, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        const uint32_t c = f[size_t(y) * 100 + size_t(x)];
        n += (c & 0xFF) > 0xC0 && (c >> 16) < 0x80;
    }
    return n;
}

TEST(TextInput, TheSelectionAndCaretAreDrawn) {
    // Blue text "abcdef" in field t (10..90, 10..30); selected whole when
    // focused, drawn white on black; then the caret at its end, blinking.
    Script s;
    s.set("t.text", "abcdef").set("t.textColor", 0x0000FF);
    s.run(call("Selection.setFocus", {ref("t")}));
    Typing t(s);
    std::vector<uint32_t> f = frame(*t.player);
    const int black = countIn(f, 12, 12, 50, 28, 0x000000);
    EXPECT_GT(black, 150) << "the highlight behind the text";
    EXPECT_GT(countIn(f, 12, 12, 50, 28, 0xFFFFFF), 10) << "the text in white on it";
    EXPECT_EQ(countIn(f, 60, 12, 90, 28, 0x000000), 0) << "nothing past the text";
    t.press(kEnd);
    f = frame(*t.player);
    EXPECT_EQ(countIn(f, 12, 12, 90, 28, 0x000000), 0);
    // The caret: a column of text colour after the last character.
    int caretColumn = -1;
    for (int x = 40; x < 80 && caretColumn < 0; ++x)
        if (bluishIn(f, x, 12, 28) >= 10) caretColumn = x;
    EXPECT_GT(caretColumn, 40);
    // Half a second on (5 frames at 10 a second) it is hidden.
    for (int i = 0; i < 5; ++i) t.player->nextFrame(true);
    f = frame(*t.player);
    EXPECT_LT(bluishIn(f, caretColumn, 12, 28), 10);
    for (int i = 0; i < 5; ++i) t.player->nextFrame(true);
    f = frame(*t.player);
    EXPECT_GE(bluishIn(f, caretColumn, 12, 28), 10);
}

}  // namespace
}  // namespace avm1::test
