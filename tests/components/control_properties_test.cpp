#include "control_properties.h"

#include <gtest/gtest.h>

#include <set>

namespace flashctl {
namespace {

// Containers save these identifiers and scripts cache them: they never change.
TEST(ControlProperties, DispatchIdentifiersStayAsContainersKnowThem) {
    const std::pair<const wchar_t*, int32_t> known[] = {
        {L"ReadyState", -525},
        {L"Movie", 102},
        {L"Quality", 105},
        {L"Loop", 106},
        {L"FrameNum", 107},
        {L"ScaleMode", 120},
        {L"BackgroundColor", 123},
        {L"TotalFrames", 124},
        {L"Playing", 125},
        {L"WMode", 133},
        {L"SAlign", 134},
        {L"Menu", 135},
        {L"Base", 136},
        {L"Scale", 137},
        {L"DeviceFont", 138},
        {L"EmbedMovie", 139},
        {L"BGColor", 140},
        {L"Quality2", 141},
        {L"SWRemote", 159},
        {L"FlashVars", 170},
        {L"AllowScriptAccess", 171},
        {L"AllowNetworking", 201},
        {L"AllowFullScreen", 202},
        {L"SeamlessTabbing", 203},
        {L"MovieData", 204},
        {L"Profile", 205},
        {L"ProfileAddress", 206},
        {L"ProfilePort", 207},
        {L"Src", 208},
    };
    EXPECT_EQ(controlProperties().size(), std::size(known));
    for (auto [name, id] : known) {
        const ControlProperty* p = propertyNamed(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->dispatchId, id) << name;
        EXPECT_EQ(propertyWithId(id), p) << name;
    }
    EXPECT_EQ(propertyNamed(L"quality2"), propertyNamed(L"Quality2"));
    EXPECT_EQ(propertyNamed(L"Play"), nullptr);  // a method; stored as the Playing setting
    EXPECT_EQ(propertyWithId(112), nullptr);
}

TEST(ControlProperties, EveryRowCanBeFoundAndStoredOnce) {
    std::set<std::wstring_view> stored;
    for (const ControlProperty& p : controlProperties()) {
        const std::wstring name(p.name);
        if (!p.storedAs.empty()) {
            EXPECT_TRUE(stored.insert(p.storedAs).second) << name;
        }
        // Values of the movie alone have no setting to read or write.
        const bool movieValue = p.role == PropertyRole::FrameNum ||
                                p.role == PropertyRole::TotalFrames ||
                                p.role == PropertyRole::ReadyState;
        EXPECT_EQ(p.read == nullptr, movieValue) << name;
        EXPECT_EQ(p.write == nullptr, movieValue) << name;
        EXPECT_TRUE(!movieValue || p.storedAs.empty()) << name;
    }
    EXPECT_EQ(stored.size(), storedPropertyNames().size());
}

struct NumberCase {
    const wchar_t* property;  // a numeric face of a stored setting
    int32_t written;
    int32_t read;
    const wchar_t* stored;
    const wchar_t* text;  // the stored setting's text afterwards
};

TEST(ControlProperties, NumericFacesWriteTheStoredSettingAndOutOfRangeGivesTheDefault) {
    const NumberCase cases[] = {
        {L"Quality", 0, 0, L"Quality", L"Low"},
        {L"Quality", 2, 2, L"Quality", L"AutoLow"},
        {L"Quality", 5, 5, L"Quality", L"Medium"},
        {L"Quality", 6, 1, L"Quality", L"High"},
        {L"Quality", -1, 1, L"Quality", L"High"},
        {L"ScaleMode", 1, 1, L"Scale", L"NoBorder"},
        {L"ScaleMode", 3, 3, L"Scale", L"NoScale"},
        {L"ScaleMode", 4, 0, L"Scale", L"ShowAll"},
        {L"BackgroundColor", 0xFF8000, 0xFF8000, L"BGColor", L"#FF8000"},
        {L"BackgroundColor", 0x7F123456, 0x123456, L"BGColor", L"#123456"},
        {L"BackgroundColor", -1, -1, L"BGColor", L""},
        {L"ProfilePort", 8080, 8080, L"ProfilePort", L"8080"},
        {L"ProfilePort", 65536, 0, L"ProfilePort", L"0"},
    };
    for (const NumberCase& c : cases) {
        const ControlProperty* p = propertyNamed(c.property);
        ASSERT_NE(p, nullptr) << c.property;
        ASSERT_EQ(p->kind, ValueKind::Integer) << c.property;
        ControlSettings s;
        s.quality = QualitySetting::Best;
        s.scale = swf::ScaleMode::ExactFit;
        s.bgColor = 0x000001;
        s.profilePort = 1;
        PropertyValue v;
        v.number = c.written;
        p->write(s, v);
        EXPECT_EQ(p->read(s).number, c.read) << c.property << " = " << c.written;
        EXPECT_EQ(propertyText(s, c.stored), c.text) << c.property << " = " << c.written;
    }
}

}  // namespace
}  // namespace flashctl
