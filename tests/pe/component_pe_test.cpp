// The two COM component DLLs in both Windows builds: the build's machine,
// the four COM server entry points exported under their plain names (as
// regsvr32 and CoCreateInstance look them up), and nothing but Windows
// system DLLs imported.

#include <gtest/gtest.h>

#include <algorithm>

#include "pe_file.h"
#include "system_dlls.h"
#include "windows_build.h"

namespace pe {
namespace {

struct Component {
    WindowsBuild build;
    const char* target;
};

void PrintTo(const Component& component, std::ostream* out) {
    *out << component.build.preset << " " << component.target;
}

class ComponentPe : public testing::TestWithParam<Component> {
protected:
    void SetUp() override {
        const Component& c = GetParam();
        if (!c.build.Exists()) {
            GTEST_SKIP() << "no " << c.build.preset << " build at " << c.build.Folder();
        }
        auto dll = c.build.File(c.target);
        ASSERT_TRUE(dll) << "the " << c.build.preset << " build has no " << c.target << " DLL";
        file_.emplace(PeFile::Load(dll->string()));
    }

    std::optional<PeFile> file_;
};

TEST_P(ComponentPe, IsADllForTheBuildsMachine) {
    EXPECT_EQ(file_->Machine(), GetParam().build.machine);
    EXPECT_TRUE(file_->IsDll());
}

TEST_P(ComponentPe, ExportsTheComServerEntryPointsUndecorated) {
    const auto& names = file_->ExportedNames();
    for (const char* entry :
         {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), entry), names.end())
            << entry << " is not exported under its plain name";
    }
}

TEST_P(ComponentPe, ImportsOnlyWindowsSystemDlls) {
    EXPECT_EQ(NonSystemImports(file_->ImportedDlls()), std::vector<std::string>{});
}

const WindowsBuild kWin32{"win32", kMachineI386};
const WindowsBuild kWin64{"win64", kMachineAmd64};

INSTANTIATE_TEST_SUITE_P(Builds, ComponentPe,
                         testing::Values(Component{kWin32, "flashctl"}, Component{kWin32, "comctl"},
                                         Component{kWin64, "flashctl"},
                                         Component{kWin64, "comctl"}),
                         [](const auto& test) {
                             return test.param.build.preset + std::string("_") + test.param.target;
                         });

}  // namespace
}  // namespace pe
