// The right-click menu a movie shapes: ContextMenu and ContextMenuItem as
// scripts make and copy them, the menu of the object under a point (clips,
// buttons, text fields, inherited from parents), the items offered with the
// player's limits, and the order of the onSelect calls.
#include <gtest/gtest.h>

#include "stage_test_util.h"
#include "swfwriter/button.h"
#include "swfwriter/display.h"
#include "swfwriter/script.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

// clip.beginFill(...); a w x h pixel box at (x, y) in clip's space.
Script& box(Script& s, const std::string& clip, int x, int y, int w, int h) {
    s.run(call(clip + ".beginFill", {0x336699}));
    s.run(call(clip + ".moveTo", {x, y}));
    for (auto [px, py] : {std::pair{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}})
        s.run(call(clip + ".lineTo", {px, py}));
    s.run(call(clip + ".endFill"));
    return s;
}

// A menu whose onSelect traces its name and the object it was opened on,
// with one item captioned by its name.
Script& menu(Script& s, const std::string& path, const std::string& name) {
    s.set(path,
          make("ContextMenu",
               {function(Script().trace(plus(name + " on ", ref("owner._target"))), {"owner"})}));
    s.run(call(path + ".customItems.push", {make("ContextMenuItem", {name})}));
    return s;
}

Lines captions(const ContextMenuOffer& offer) {
    Lines out;
    for (const CustomMenuItem& item : offer.customItems) out.push_back(item.caption);
    return out;
}

constexpr double kTwips = 20;

TEST(ContextMenu, ClassesMakeAndCopyMenus) {
    Script s;
    s.set("f", function(Script().actions()));
    s.set("cm", make("ContextMenu", {ref("f")}));
    s.trace(ref("cm.onSelect")).trace(ref("cm.customItems.length"));
    for (std::string_view name : kBuiltInMenuItems)
        s.trace(swfw::ref("cm.builtInItems." + std::string(name)));
    s.run(call("cm.hideBuiltInItems"));
    s.trace(ref("cm.builtInItems.save")).trace(ref("cm.builtInItems.forward_back"));
    // An item's flags default to no separator, enabled, visible; given ones
    // are taken as booleans.
    s.set("i", make("ContextMenuItem", {"Go", ref("f")}));
    s.trace(ref("i.caption")).trace(ref("i.onSelect"));
    s.trace(ref("i.separatorBefore")).trace(ref("i.enabled")).trace(ref("i.visible"));
    s.set("j", make("ContextMenuItem", {"Stop", ref("f"), 1, 0, ""}));
    s.trace(ref("j.separatorBefore")).trace(ref("j.enabled")).trace(ref("j.visible"));
    // Copies are new objects with the same state.
    s.set("c", call("j.copy")).set("c.caption", "Copy");
    s.trace(ref("j.caption")).trace(ref("c.caption")).trace(ref("c.separatorBefore"));
    s.run(call("cm.customItems.push", {ref("i")}));
    s.set("m", call("cm.copy"));
    s.set("m.customItems.0.caption", "Changed");
    s.trace(ref("cm.customItems.0.caption")).trace(ref("m.customItems.length"));
    s.trace(ref("m.builtInItems.play")).trace(ref("m.onSelect"));
    s.trace(call("m.customItems.0.copy"));
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    const Lines got = play(movie, 0).trace;
    Lines expected{"[type Function]", "0"};
    expected.insert(expected.end(), kBuiltInMenuItems.size(), "true");
    expected.insert(expected.end(), {"false", "false", "Go", "[type Function]", "false", "true",
                                     "true", "true", "false", "false", "Stop", "Copy", "true", "Go",
                                     "1", "false", "[type Function]", "[object Object]"});
    EXPECT_EQ(got, expected);
}

// Clip "a" (a 40 pixel box at the origin) holds "b" (10 pixels at 10, 10),
// which has no menu; a selectable field "t" at (50, 0), a field "u" that
// takes no clicks at (50, 30), and button "btn" at (0, 60) have menus of
// their own, and so has the root.
Movie menusMovie() {
    Movie movie = small_movie(8);
    movie.add(square(1, 0xFF0000, 20));
    DefineButton2 b;
    b.id = 10;
    b.records = {{.up = true, .over = true, .down = true, .hitTest = true, .characterId = 1}};
    movie.add(defineButton2(b));
    Place place = swfw::place(10, 50, Matrix::translate(px(0), px(60)));
    place.name = "btn";
    movie.add(placeObject2(place));
    Script s;
    s.run(call("createEmptyMovieClip", {"a", 1}));
    box(s, "a", 0, 0, 40, 40);
    s.run(call("a.createEmptyMovieClip", {"b", 1}));
    box(s, "a.b", 10, 10, 10, 10);
    s.run(call("createTextField", {"t", 2, 50, 0, 40, 20}));
    s.run(call("createTextField", {"u", 3, 50, 30, 40, 20}));
    s.set("u.selectable", false);
    menu(s, "menu", "R");
    menu(s, "a.menu", "A");
    menu(s, "t.menu", "T");
    menu(s, "u.menu", "U");
    menu(s, "btn.menu", "B");
    movie.add(doAction(s.stop())).showFrame();
    return movie;
}

TEST(ContextMenu, TheMenuOfWhatIsUnderThePoint) {
    const struct {
        const char* what;
        int x, y;
        std::string opened;
    } cases[] = {
        {"the empty stage: the root's", 80, 80, "R on /"},
        {"a clip's own drawing", 30, 30, "A on /a"},
        {"a clip without one: its parent's", 15, 15, "A on /a"},
        {"a selectable field", 70, 10, "T on /t"},
        {"a field that takes no clicks: its clip's", 70, 40, "R on /"},
        {"a button", 10, 70, "B on /btn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played p = play(menusMovie(), 0);
        const ContextMenuOffer offer = p.player->contextMenu(c.x * kTwips, c.y * kTwips);
        EXPECT_EQ(p.trace, Lines{c.opened});
        EXPECT_EQ(captions(offer), Lines{c.opened.substr(0, 1)});
    }
}

TEST(ContextMenu, ItemsOfferedAndBuiltInsHidden) {
    const auto item = [](Expr caption, std::vector<Expr> flags = {}) {
        std::vector<Expr> args{caption, Undefined()};
        args.insert(args.end(), flags.begin(), flags.end());
        return call("menu.customItems.push", {make("ContextMenuItem", args)});
    };
    Script many;
    for (int i = 0; i < 17; ++i) many.run(item("Item " + std::to_string(i)));
    Lines fifteen;
    for (int i = 0; i < 15; ++i) fifteen.push_back("Item " + std::to_string(i));
    const struct {
        const char* what;
        Script items;
        Lines offered;
    } cases[] = {
        {"captions with nothing to show, too long, or repeating one left out",
         Script()
             .run(item("Next page"))
             .run(item(" \t"))
             .run(item(""))
             .run(item("next  PAGE!"))
             .run(item(std::string(101, 'x')))
             .run(call("menu.customItems.push", {5}))
             .run(item(std::string(100, 'y'))),
         {"Next page", std::string(100, 'y')}},
        {"at most fifteen", many, fifteen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script s;
        s.set("menu", make("ContextMenu")).raw(c.items);
        Movie movie = small_movie(8);
        movie.add(doAction(s)).showFrame();
        Played p = play(movie, 0);
        EXPECT_EQ(captions(p.player->contextMenu(0, 0)), c.offered);
    }

    Script s;
    s.set("menu", make("ContextMenu"));
    s.run(item("Plain")).run(item("Hidden", {false, true, false})).run(item("Off", {true, false}));
    s.set("menu.builtInItems.play", false).set("menu.builtInItems.zoom", 0);
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    Played p = play(movie, 0);
    const ContextMenuOffer offer = p.player->contextMenu(0, 0);
    ASSERT_EQ(captions(offer), (Lines{"Plain", "Hidden", "Off"}));
    const auto flags = [](const CustomMenuItem& i) {
        return std::tuple{i.enabled, i.visible, i.separatorBefore};
    };
    EXPECT_EQ(flags(offer.customItems[0]), std::tuple(true, true, false));
    EXPECT_EQ(flags(offer.customItems[1]), std::tuple(true, false, false));
    EXPECT_EQ(flags(offer.customItems[2]), std::tuple(false, true, true));
    for (std::string_view name : kBuiltInMenuItems)
        EXPECT_EQ(offer.shows(name), name != "play" && name != "zoom") << name;
}

TEST(ContextMenu, ChoosingAnItemRunsItsOnSelectAfterTheMenus) {
    Script s;
    s.run(call("createEmptyMovieClip", {"a", 1}));
    box(s, "a", 0, 0, 40, 40);
    // The menu's onSelect runs as the menu opens and may change it.
    s.set("a.menu", make("ContextMenu"));
    s.set("a.menu.onSelect",
          function(Script()
                       .trace(plus("menu on ", ref("owner._target")))
                       .run(call("m.customItems.push",
                                 {make("ContextMenuItem", {"Added", ref("said")})})),
                   {"owner", "m"}));
    s.set("said", function(Script().trace(plus("chose ", plus(ref("it.caption"),
                                                              plus(" on ", ref("owner._target"))))),
                           {"owner", "it"}));
    s.run(call("a.menu.customItems.push", {make("ContextMenuItem", {"First", ref("said")})}));
    Movie movie = small_movie(8);
    movie.add(doAction(s.stop())).showFrame();
    Played p = play(movie, 0);
    ContextMenuOffer offer = p.player->contextMenu(10 * kTwips, 10 * kTwips);
    EXPECT_EQ(captions(offer), (Lines{"First", "Added"}));
    p.player->chooseMenuItem(1);
    // A menu is chosen from once; an index it did not offer runs nothing.
    p.player->chooseMenuItem(1);
    offer = p.player->contextMenu(10 * kTwips, 10 * kTwips);
    p.player->chooseMenuItem(5);
    p.player->chooseMenuItem(0);
    EXPECT_EQ(p.trace,
              (Lines{"menu on /a", "chose Added on /a", "menu on /a", "chose First on /a"}));
}

TEST(ContextMenu, StageShowMenuOffFallsBackToTheLeastMenu) {
    Script s;
    menu(s, "menu", "R");
    s.set("Stage.showMenu", false);
    Movie movie = small_movie(8);
    movie.add(doAction(s)).showFrame();
    Played p = play(movie, 0);
    const ContextMenuOffer offer = p.player->contextMenu(0, 0);
    EXPECT_TRUE(offer.customItems.empty());
    for (std::string_view name : kBuiltInMenuItems) EXPECT_FALSE(offer.shows(name)) << name;
    EXPECT_TRUE(p.trace.empty());
}

}  // namespace
}  // namespace avm1::test
