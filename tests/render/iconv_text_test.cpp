// swfrender's code pages: what the Windows control reads with the system's
// code page, the tool reads through iconv.
#include "iconv_text.h"

#include <gtest/gtest.h>

namespace {

TEST(IconvText, ReadsACodePageAndMarksWhatItCannotRead) {
    std::string error;
    auto gbk = swfrender::makeIconvText("GBK", error);
    ASSERT_TRUE(gbk) << error;
    struct Case {
        std::string bytes, utf8;
    };
    for (const Case& c :
         {Case{"\xD6\xD0\xCE\xC4 ok", "中文 ok"}, Case{"\xFF\xD6\xD0", "\xEF\xBF\xBD中"},
          Case{"\xD6 a", "\xEF\xBF\xBD a"},  // a lead byte without its pair
          Case{"a\xD6", "a\xEF\xBF\xBD"}})   // cut short at the end
        EXPECT_EQ(gbk->toUtf8(c.bytes), c.utf8);
    EXPECT_FALSE(swfrender::makeIconvText("NO-SUCH-PAGE", error));
    EXPECT_EQ(error, "unknown code page 'NO-SUCH-PAGE'");
}

}  // namespace
