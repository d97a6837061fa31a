#include "songs/props.h"

#include "songs/drawing.h"
#include "songs/morph.h"
#include "songs/motion.h"

namespace songs {

using swfw::rgb;
using swfw::Rgba;
using swfw::rgba;

uint16_t defineNote(Scene& scene, Rgba color, bool flag) {
    const Rgba ink = darker(color, 0.25);
    Drawing d;
    d.fill(color).ellipse(0, 0, 15, 11);
    d.fill(lighter(color, 0.5)).ellipse(-5, -4, 5, 3);
    d.fill(ink).rect(10, -72, 5, 72);
    if (flag) {
        d.fill(ink)
            .moveTo(15, -72)
            .curveTo(18, -52, 36, -42)
            .curveTo(44, -28, 36, -14)
            .curveTo(38, -34, 15, -46)
            .close();
    }
    return d.define(scene);
}

uint16_t defineBalloon(Scene& scene, Rgba color) {
    Drawing d;
    d.stroke(rgb(0x757575), 1.5).moveTo(0, 54).curveTo(10, 80, 0, 105).curveTo(-10, 130, 0, 155);
    d.fill(darker(color, 0.2)).moveTo(0, 44).lineTo(7, 56).lineTo(-7, 56).close();
    d.paint(radial(-12, -16, 70, 80,
                   {{0, lighter(color, 0.55)}, {90, color}, {255, darker(color, 0.35)}}))
        .moveTo(0, -48)
        .curveTo(40, -48, 40, -5)
        .curveTo(38, 30, 0, 48)
        .curveTo(-38, 30, -40, -5)
        .curveTo(-40, -48, 0, -48);
    d.fill(rgba(0xFFFFFF, 150)).ellipse(-15, -24, 7, 11);
    return d.define(scene);
}

uint16_t defineLeaf(Scene& scene, Rgba color) {
    const Rgba vein = darker(color, 0.35);
    Drawing d;
    d.fill(color)
        .moveTo(0, -30)
        .curveTo(12, -24, 16, -10)
        .curveTo(26, -4, 18, 6)
        .curveTo(20, 20, 0, 28)
        .curveTo(-20, 20, -18, 6)
        .curveTo(-26, -4, -16, -10)
        .curveTo(-12, -24, 0, -30);
    d.stroke(vein, 2).moveTo(0, -24).lineTo(0, 36);
    d.stroke(vein, 1.2).moveTo(0, -4).lineTo(10, -12).moveTo(0, -4).lineTo(-10, -12);
    d.stroke(vein, 1.2).moveTo(0, 10).lineTo(11, 2).moveTo(0, 10).lineTo(-11, 2);
    return d.define(scene);
}

uint16_t defineStar(Scene& scene, Rgba color) {
    Drawing d;
    d.paint(radial(0, 0, 34, 34, {{0, rgba(0xFFFFFF, 150)}, {255, withAlpha(color, 0)}}))
        .circle(0, 0, 34);
    d.fill(color).star(0, 0, 20, 9, 5);
    d.fill(lighter(color, 0.7)).star(0, 0, 8, 4, 5);
    return d.define(scene);
}

uint16_t defineSnowflake(Scene& scene) {
    const Rgba white = rgba(0xFFFFFF, 230);
    Drawing d;
    d.paint(radial(0, 0, 14, 14, {{0, rgba(0xFFFFFF, 120)}, {255, rgba(0xFFFFFF, 0)}}))
        .circle(0, 0, 14);
    for (int arm = 0; arm < 3; ++arm) {
        const double a = kTau * arm / 6 + kTau / 4;
        const double x = 10 * std::cos(a), y = 10 * std::sin(a);
        d.stroke(white, 2).moveTo(-x, -y).lineTo(x, y);
    }
    d.fill(rgb(0xFFFFFF)).circle(0, 0, 2.5);
    return d.define(scene);
}

uint16_t defineCloud(Scene& scene, Rgba color) {
    Drawing d;
    d.fill(darker(color, 0.08))
        .moveTo(-100, 34)
        .lineTo(100, 34)
        .curveTo(124, 8, 88, -6)
        .curveTo(86, -46, 40, -36)
        .curveTo(20, -76, -20, -50)
        .curveTo(-60, -66, -66, -20)
        .curveTo(-112, -18, -100, 34);
    d.fill(color)
        .moveTo(-94, 26)
        .lineTo(94, 26)
        .curveTo(112, 6, 82, -2)
        .curveTo(80, -40, 38, -30)
        .curveTo(20, -68, -18, -44)
        .curveTo(-56, -58, -60, -16)
        .curveTo(-102, -14, -94, 26);
    return d.define(scene);
}

namespace {

// A mouth that sings: a closed smile opening into an "o" and back.
uint16_t defineSingingMouth(Scene& scene) {
    const Rgba lips = rgb(0x8D2C1E);
    Drawing closed, open;
    closed.fill(lips).moveTo(-16, 10).curveTo(0, 24, 16, 10).curveTo(0, 17, -16, 10);
    open.fill(lips).moveTo(-11, 8).curveTo(0, 36, 11, 8).curveTo(0, 2, -11, 8);
    return defineMorph(scene, closed, open, {swfw::MorphFillStyle::solid(lips, darker(lips, 0.2))});
}

}  // namespace

uint16_t defineSun(Scene& scene, int frames) {
    const Rgba gold = rgb(0xFFB300);
    const Rgba rays = lighter(gold, 0.3);
    Drawing small, large;
    small.fill(rays).star(0, 0, 78, 52, 12);
    large.fill(rays).star(0, 0, 96, 56, 12);
    const uint16_t raysId =
        defineMorph(scene, small, large, {swfw::MorphFillStyle::solid(rays, withAlpha(rays, 200))});
    Drawing face;
    face.paint(radial(-14, -14, 80, 80,
                      {{0, lighter(gold, 0.6)}, {140, gold}, {255, darker(gold, 0.15)}}))
        .circle(0, 0, 50);
    face.fill(rgba(0xFF5252, 90)).circle(-27, 8, 9);
    face.fill(rgba(0xFF5252, 90)).circle(27, 8, 9);
    face.fill(rgb(0x4E342E)).ellipse(-15, -10, 5, 7);
    face.fill(rgb(0x4E342E)).ellipse(15, -10, 5, 7);
    face.fill(rgb(0xFFFFFF)).circle(-13, -12, 2);
    face.fill(rgb(0xFFFFFF)).circle(17, -12, 2);
    const uint16_t faceId = face.define(scene);
    const uint16_t mouthId = defineSingingMouth(scene);
    Actor turning{raysId, [](double phase) {
                      Pose p;
                      p.matrix = at(0, 0, turn(phase, 30));
                      p.ratio = swell(phase);
                      return p;
                  }};
    Actor singing{mouthId, [](double phase) {
                      Pose p;
                      p.ratio = swell(phase, 2);
                      return p;
                  }};
    return scene.defineSprite({turning, still(faceId), singing}, frames);
}

uint16_t defineMoon(Scene& scene, Rgba color, int frames) {
    const uint16_t haloId = defineHalo(scene, withAlpha(color, 110), 70, 105);
    const Rgba shade = darker(color, 0.45);
    Drawing moon;
    moon.paint(radial(-12, -12, 70, 70, {{0, lighter(color, 0.5)}, {255, color}})).circle(0, 0, 52);
    moon.fill(darker(color, 0.1)).circle(30, -26, 7);
    moon.fill(darker(color, 0.08)).circle(-30, 26, 6);
    moon.fill(rgba(0xFF8A80, 80)).circle(-26, 10, 9);
    moon.fill(rgba(0xFF8A80, 80)).circle(26, 10, 9);
    // Asleep: eyes shut, a small smile.
    moon.stroke(shade, 3).moveTo(-25, -6).curveTo(-16, 3, -7, -6);
    moon.stroke(shade, 3).moveTo(7, -6).curveTo(16, 3, 25, -6);
    moon.stroke(shade, 3).moveTo(-9, 16).curveTo(0, 23, 9, 16);
    const uint16_t moonId = moon.define(scene);
    Actor breathing{haloId, [](double phase) {
                        Pose p;
                        p.ratio = swell(phase);
                        return p;
                    }};
    return scene.defineSprite({breathing, still(moonId)}, frames);
}

uint16_t defineSleepyZ(Scene& scene, Rgba color) {
    Drawing d;
    d.stroke(color, 3.5).moveTo(-8, -9).lineTo(8, -9).lineTo(-8, 9).lineTo(8, 9);
    return d.define(scene);
}

uint16_t defineBird(Scene& scene, Rgba color, int frames) {
    const Rgba wing = darker(color, 0.2);
    Drawing up, down;
    up.fill(wing).moveTo(-6, -4).curveTo(-20, -40, 10, -46).curveTo(4, -20, 12, -4).close();
    down.fill(wing).moveTo(-6, -4).curveTo(-24, 26, 6, 34).curveTo(2, 12, 12, -4).close();
    const uint16_t wingId =
        defineMorph(scene, up, down, {swfw::MorphFillStyle::solid(wing, darker(wing, 0.15))});
    Drawing body;
    body.fill(color).ellipse(0, 0, 26, 15);
    body.fill(color).circle(24, -10, 12);
    body.fill(rgb(0xFFA000)).moveTo(34, -14).lineTo(48, -9).lineTo(34, -5).close();
    body.fill(rgb(0xFFFFFF)).circle(27, -13, 4);
    body.fill(rgb(0x212121)).circle(28, -13, 2);
    body.fill(darker(color, 0.3)).moveTo(-22, -4).lineTo(-44, -14).lineTo(-40, 6).close();
    const uint16_t bodyId = body.define(scene);
    Actor flapping{wingId, [](double phase) {
                       Pose p;
                       p.ratio = swell(phase);
                       return p;
                   }};
    return scene.defineSprite({still(bodyId), flapping}, frames);
}

}  // namespace songs
