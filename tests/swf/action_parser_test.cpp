// DoAction, DoInitAction and clip actions as read from their tags.
#include <gtest/gtest.h>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

TEST(ActionParser, FrameAndInitActionsKeepTheirBytes) {
    Bytes frame = {0x06, 0x07, 0x00};
    Reader r = reader(frame);
    EXPECT_EQ(readDoAction(r), DoAction{frame});
    Bytes init = cat({u16(12), {0x07, 0x00}});
    Reader ri = reader(init);
    EXPECT_EQ(readInitAction(ri), (InitAction{12, {0x07, 0x00}}));
}

TEST(ActionParser, ClipActions) {
    using namespace clip_event;
    struct Case {
        const char* name;
        uint8_t version;
        Bytes bytes;
        std::vector<ClipAction> expected;
    };
    const Case cases[] = {
        {"SWF 5: 16-bit flags, two handlers",
         5,
         cat({u16(0),
              u16(kLoad | kEnterFrame),
              u16(kLoad),
              u32(1),
              {0x00},
              u16(kEnterFrame),
              u32(2),
              {0x07, 0x00},
              u16(0)}),
         {{kLoad, 0, {0x00}}, {kEnterFrame, 0, {0x07, 0x00}}}},
        {"SWF 6: a key press handler carries its key code",
         6,
         cat({u16(0), u32(kKeyPress), u32(kKeyPress | kRelease), u32(3), {13, 0x06, 0x00}, u32(0)}),
         {{kKeyPress | kRelease, 13, {0x06, 0x00}}}},
        {"the end flag may be missing",
         6,
         cat({u16(0), u32(kUnload), u32(kUnload), u32(1), {0x00}}),
         {{kUnload, 0, {0x00}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r = reader(c.bytes, c.version);
        EXPECT_EQ(readClipActions(r), c.expected);
    }
}

TEST(ActionParser, AClipActionLongerThanItsTagIsAnError) {
    Bytes data = cat({u16(0), u32(clip_event::kLoad), u32(1), u32(100), {0x00}});
    Reader r = reader(data, 6);
    EXPECT_THROW(readClipActions(r), Error);
}

}  // namespace
}  // namespace swf::test
