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
