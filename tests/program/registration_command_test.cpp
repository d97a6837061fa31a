#include "startup/registration_command.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
    const wchar_t* system_dir;
    const wchar_t* component;
    const wchar_t* expected;
};

TEST(RegistrationCommand, ConcatenatesAndQuotesOnlyPathsWithBlanks) {
    const CommandCase cases[] = {
        // The ordinary case: plain concatenation, exactly one blank after /s.
        {L"C:\\WINDOWS\\system32", L"C:\\WINDOWS\\system32\\Flash9f.ocx",
         L"C:\\WINDOWS\\system32\\regsvr32 /s C:\\WINDOWS\\system32\\Flash9f.ocx"},
        {L"C:\\windows\\system32", L"C:\\windows\\system32\\MSCOMCTL.OCX",
         L"C:\\windows\\system32\\regsvr32 /s C:\\windows\\system32\\MSCOMCTL.OCX"},
        // A blank in the system folder: both the program and the component
        // are quoted, so "C:\My" can never be started in their place.
        {L"C:\\My Windows\\system32", L"C:\\My Windows\\system32\\Flash9f.ocx",
         L"\"C:\\My Windows\\system32\\regsvr32\" /s \"C:\\My Windows\\system32\\Flash9f.ocx\""},
        // Each path is judged on its own.
        {L"C:\\WINDOWS\\system32", L"D:\\a b\\x.ocx",
         L"C:\\WINDOWS\\system32\\regsvr32 /s \"D:\\a b\\x.ocx\""},
        // Chinese folder names pass through unchanged.
        {L"C:\\\u7CFB\u7EDF", L"C:\\\u7CFB\u7EDF\\Flash9f.ocx",
         L"C:\\\u7CFB\u7EDF\\regsvr32 /s C:\\\u7CFB\u7EDF\\Flash9f.ocx"},
    };
    for (const CommandCase& c : cases) {
        EXPECT_EQ(RegistrationCommand(c.system_dir, c.component), c.expected) << c.component;
    }
}

}  // namespace
