#include <gtest/gtest.h>

#include "control_properties.h"

namespace flashctl {
namespace {

// The values the player window's design stores, as a container hands them over.
TEST(ControlSettings, DesignTableValuesGiveTheSettingsThePlayerReliesOn) {
    const std::pair<const wchar_t*, const wchar_t*> stored[] = {
        {L"Movie", L""},
        {L"Src", L""},
        {L"Play", L"-1"},
        {L"Loop", L"-1"},
        {L"Quality", L"High"},
        {L"Scale", L"ShowAll"},
        {L"WMode", L"Window"},
        {L"Menu", L"-1"},
        {L"AllowScriptAccess", L"always"},
        {L"AllowNetworking", L"all"},
        {L"AllowFullScreen", L"false"},
        {L"SeamlessTabbing", L"-1"},
        {L"DeviceFont", L"0"},
        {L"EmbedMovie", L"0"},
        {L"BGColor", L""},
        {L"Profile", L"0"},
        {L"ProfilePort", L"0"},
    };
    ControlSettings s;
    s.play = s.loop = s.menu = false;
    s.bgColor = 0x123456;
    for (auto [name, value] : stored) EXPECT_TRUE(applyProperty(s, name, value)) << name;
    EXPECT_TRUE(s.movie.empty());
    EXPECT_TRUE(s.play);
    EXPECT_TRUE(s.loop);
    EXPECT_TRUE(s.menu);
    EXPECT_EQ(s.quality, QualitySetting::High);
    EXPECT_EQ(s.scale, swf::ScaleMode::ShowAll);
    EXPECT_EQ(s.wmode, L"Window");
    EXPECT_EQ(s.allowScriptAccess, L"always");
    EXPECT_FALSE(s.allowFullScreen);
    EXPECT_FALSE(s.bgColor.has_value());
}

struct ApplyCase {
    const wchar_t* name;
    const wchar_t* value;
    const wchar_t* savedAs;  // the text the property reads back as
};

TEST(ControlSettings, ValuesParseWithoutRegardToCaseAndBadOnesGiveTheDefault) {
    const ApplyCase cases[] = {
        {L"Play", L"false", L"false"},
        {L"play", L"TRUE", L"true"},
        {L"Loop", L" 0 ", L"false"},
        {L"Loop", L"maybe", L"true"},
        {L"Menu", L"no", L"false"},
        {L"DeviceFont", L"on", L"true"},
        {L"Quality", L"autolow", L"AutoLow"},
        {L"Quality", L"BEST", L"Best"},
        {L"Quality", L"ultra", L"High"},
        {L"Scale", L"noborder", L"NoBorder"},
        {L"Scale", L"exactfit", L"ExactFit"},
        {L"Scale", L"NoScale", L"NoScale"},
        {L"Scale", L"", L"ShowAll"},
        {L"WMode", L"opaque", L"Opaque"},
        {L"WMode", L"floating", L"Window"},
        {L"BGColor", L"#ff8000", L"#FF8000"},
        {L"BGColor", L"0x00ff00", L"#00FF00"},
        {L"BGColor", L"00ff0g", L""},
        {L"BGColor", L"#ff80", L""},
        {L"ProfilePort", L"8080", L"8080"},
        {L"ProfilePort", L"70000", L"0"},
        {L"ProfilePort", L"-5", L"0"},
        {L"ProfilePort", L"99999999999999999999", L"0"},
        {L"Src", L" C:\\songs\\a.swf ", L"C:\\songs\\a.swf"},
        {L"FlashVars", L"a=1&b=2", L"a=1&b=2"},
    };
    for (const ApplyCase& c : cases) {
        ControlSettings s;
        ASSERT_TRUE(applyProperty(s, c.name, c.value)) << c.name;
        EXPECT_EQ(propertyText(s, c.name), c.savedAs) << c.name << " = " << c.value;
    }
}

TEST(ControlSettings, BadValueResetsToTheDefaultNotToThePreviousValue) {
    ControlSettings s;
    s.loop = false;
    s.quality = QualitySetting::Low;
    s.scale = swf::ScaleMode::NoScale;
    applyProperty(s, L"Loop", L"perhaps");
    applyProperty(s, L"Quality", L"perhaps");
    applyProperty(s, L"Scale", L"perhaps");
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.quality, QualitySetting::High);
    EXPECT_EQ(s.scale, swf::ScaleMode::ShowAll);
}

TEST(ControlSettings, MovieAndSrcAreOneSettingAndUnknownNamesChangeNothing) {
    ControlSettings s;
    applyProperty(s, L"Src", L"a.swf");
    EXPECT_EQ(propertyText(s, L"Movie"), L"a.swf");
    applyProperty(s, L"MOVIE", L"b.swf");
    EXPECT_EQ(propertyText(s, L"src"), L"b.swf");

    const auto before = savedProperties(s);
    EXPECT_FALSE(applyProperty(s, L"inline-data", L"x"));
    EXPECT_FALSE(applyProperty(s, L"", L"x"));
    EXPECT_EQ(savedProperties(s), before);
    EXPECT_FALSE(propertyText(s, L"NoSuchThing").has_value());
}

TEST(ControlSettings, SavedPropertiesLoadBackToTheSameSettings) {
    ControlSettings s;
    s.movie = L"file:///C:/a b.swf";
    s.play = false;
    s.quality = QualitySetting::AutoHigh;
    s.scale = swf::ScaleMode::ExactFit;
    s.wmode = L"Opaque";
    s.bgColor = 0x0000FF;
    s.flashVars = L"x=\u4e2d";
    s.salign = L"RT";
    s.profilePort = 1234;
    const auto saved = savedProperties(s);
    ASSERT_EQ(saved.size(), storedPropertyNames().size());

    ControlSettings loaded;
    for (const auto& [name, value] : saved) EXPECT_TRUE(applyProperty(loaded, name, value));
    EXPECT_EQ(savedProperties(loaded), saved);
}

TEST(ControlSettings, QualityNamesMapOntoTheEngineQualities) {
    const std::pair<QualitySetting, swf::Quality> cases[] = {
        {QualitySetting::Low, swf::Quality::Low},
        {QualitySetting::AutoLow, swf::Quality::Low},
        {QualitySetting::Medium, swf::Quality::Medium},
        {QualitySetting::High, swf::Quality::High},
        {QualitySetting::AutoHigh, swf::Quality::High},
        {QualitySetting::Best, swf::Quality::Best},
    };
    for (auto [setting, engine] : cases) EXPECT_EQ(engineQuality(setting), engine);
}

// The engine draws with the Scale and SAlign settings; only the ASCII letters
// align, so wide characters whose low byte spells one (U+0154, U+014C, U+0162) do
// not.
TEST(ControlSettings, ScaleAndSAlignAreTheEnginesFit) {
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"", ""},     {L"TL", "TL"},         {L"rb", "BR"},   {L"LT", "TL"},
        {L" b ", "B"}, {L"\u0154\u014C", ""}, {L"\u0162", ""},
    };
    for (auto [salign, name] : cases) {
        ControlSettings s;
        s.scale = swf::ScaleMode::NoScale;
        ASSERT_TRUE(applyProperty(s, L"SAlign", salign));
        EXPECT_EQ(engineFit(s).scale, swf::ScaleMode::NoScale);
        EXPECT_EQ(swf::stageAlignName(engineFit(s).align), name);
    }
}

}  // namespace
}  // namespace flashctl
