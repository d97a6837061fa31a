#include "movie_location.h"

#include <gtest/gtest.h>

namespace flashctl {
namespace {

struct LocationCase {
    const wchar_t* movie;
    const wchar_t* base;
    const wchar_t* path;  // nullptr: nothing local to read
};

TEST(MovieLocation, PathsAndFileUrlsNameLocalFilesAndOtherUrlsNothing) {
    const LocationCase cases[] = {
        {L"C:\\windows\\system32\\mivo\\101.swf", L"", L"C:\\windows\\system32\\mivo\\101.swf"},
        {L"  C:/songs/a.swf ", L"", L"C:\\songs\\a.swf"},
        {L"\\\\server\\share\\a.swf", L"", L"\\\\server\\share\\a.swf"},
        {L"file:///C:/songs/a%20b.swf", L"", L"C:\\songs\\a b.swf"},
        {L"FILE:///C:/%E4%B8%AD.swf", L"", L"C:\\\u4e2d.swf"},
        {L"file:///C:/100%.swf", L"", L"C:\\100%.swf"},
        {L"file:///C:/bad%C3.swf", L"", L"C:\\bad%C3.swf"},
        // Escapes that are not valid UTF-8 for a path character stay as written.
        {L"file:///C:/a%00b.swf", L"", L"C:\\a%00b.swf"},
        {L"file:///C:/x%C0%AF..%C0%AFa.swf", L"", L"C:\\x%C0%AF..%C0%AFa.swf"},
        {L"file:///C:/x%E0%80%AFa.swf", L"", L"C:\\x%E0%80%AFa.swf"},
        {L"file:///C:/x%F0%80%80%AFa.swf", L"", L"C:\\x%F0%80%80%AFa.swf"},
        {L"file:///C:/x%C1%9Ca.swf", L"", L"C:\\x%C1%9Ca.swf"},
        {L"file:///C:/x%ED%A0%80a.swf", L"", L"C:\\x%ED%A0%80a.swf"},
        {L"file:///C:/x%ED%BF%BFa.swf", L"", L"C:\\x%ED%BF%BFa.swf"},
        {L"file:///C:/x%F4%90%80%80a.swf", L"", L"C:\\x%F4%90%80%80a.swf"},
        {L"file:///C:/x%F8%88%80%80%80a.swf", L"", L"C:\\x%F8%88%80%80%80a.swf"},
        {L"file:///C:/x%AFa.swf", L"", L"C:\\x%AFa.swf"},
        // The shortest forms at each length's edges decode.
        {L"file:///C:/%2F%7F%C2%80%DF%BF.swf", L"", L"C:\\\\\u007f\u0080\u07ff.swf"},
        {L"file:///C:/%E0%A0%80%ED%9F%BF%EE%80%80.swf", L"", L"C:\\\u0800\ud7ff\ue000.swf"},
        {L"file:///C:/%F0%9F%8E%B5.swf", L"", L"C:\\\U0001F3B5.swf"},
        {L"file:///C:/%F4%8F%BF%BF.swf", L"", L"C:\\\U0010FFFF.swf"},
        {L"file://localhost/C:/a.swf", L"", L"C:\\a.swf"},
        {L"file://server/share/a.swf", L"", L"\\\\server\\share\\a.swf"},
        {L"a.swf", L"", L"a.swf"},
        {L"songs/a.swf", L"C:\\base", L"C:\\base\\songs\\a.swf"},
        {L"a.swf", L"C:\\base\\", L"C:\\base\\a.swf"},
        {L"a.swf", L"file:///D:/movies/", L"D:\\movies\\a.swf"},
        {L"a.swf", L"http://example.com/", L"a.swf"},
        {L"C:\\a.swf", L"D:\\base", L"C:\\a.swf"},
        {L"http://example.com/a.swf", L"", nullptr},
        {L"https://example.com/a.swf", L"C:\\base", nullptr},
        {L"", L"C:\\base", nullptr},
        {L"   ", L"", nullptr},
        {L"file:///", L"", nullptr},
    };
    for (const LocationCase& c : cases) {
        auto path = localMoviePath(c.movie, c.base);
        if (c.path) {
            EXPECT_EQ(path, std::wstring(c.path)) << c.movie;
        } else {
            EXPECT_FALSE(path.has_value()) << c.movie;
        }
    }
}

}  // namespace
}  // namespace flashctl
