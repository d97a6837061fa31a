// The PE reader itself: a small image built here with a known resource tree,
// and malformed images that must be refused with PeError, never read past.

#include "pe_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "windows_build.h"

namespace pe {
namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionOffset = 0x200;

void Put16(Bytes& bytes, std::uint32_t at, std::uint32_t value) {
    if (bytes.size() < at + 2) bytes.resize(at + 2);
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::uint32_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// A 32-bit GUI image with one section holding a resource tree of one leaf:
// type "CUSTOM", name 101, language 2052, payload "SWF!". `language_target`
// replaces the language entry's target, to make the tree malformed.
Bytes TinyImage(std::optional<std::uint32_t> language_target = std::nullopt) {
    Bytes image(kSectionOffset, 0);
    Put16(image, 0, 0x5A4D);
    Put32(image, 0x3C, 0x40);
    Put32(image, 0x40, 0x00004550);
    const std::uint32_t coff = 0x44;
    Put16(image, coff, kMachineI386);
    Put16(image, coff + 2, 1);             // one section
    Put16(image, coff + 16, 96 + 16 * 8);  // optional header size
    const std::uint32_t optional = coff + 20;
    Put16(image, optional, 0x10B);
    Put16(image, optional + 68, kSubsystemGui);
    Put32(image, optional + 92, 16);
    Put32(image, optional + 96 + 2 * 8, kSectionRva);  // resource directory
    Put32(image, optional + 96 + 2 * 8 + 4, 0x70);

    Bytes tree(0x70, 0);
    Put16(tree, 12, 1);  // root: one named entry
    Put32(tree, 16, 0x80000000u | 0x58);
    Put32(tree, 20, 0x80000000u | 0x18);
    Put16(tree, 0x18 + 14, 1);  // names: one id entry
    Put32(tree, 0x18 + 16, 101);
    Put32(tree, 0x18 + 20, 0x80000000u | 0x30);
    Put16(tree, 0x30 + 14, 1);  // languages: one id entry
    Put32(tree, 0x30 + 16, 2052);
    Put32(tree, 0x30 + 20, language_target.value_or(0x48));
    Put32(tree, 0x48, kSectionRva + 0x68);  // data entry: address and size
    Put32(tree, 0x4C, 4);
    Put16(tree, 0x58, 6);
    for (std::uint32_t i = 0; i < 6; ++i) Put16(tree, 0x5A + 2 * i, "CUSTOM"[i]);
    for (std::uint32_t i = 0; i < 4; ++i) tree[0x68 + i] = static_cast<std::uint8_t>("SWF!"[i]);

    const std::uint32_t section = optional + 96 + 16 * 8;
    for (std::uint32_t i = 0; i < 5; ++i)
        image[section + i] = static_cast<std::uint8_t>(".rsrc"[i]);
    Put32(image, section + 8, static_cast<std::uint32_t>(tree.size()));
    Put32(image, section + 12, kSectionRva);
    Put32(image, section + 16, static_cast<std::uint32_t>(tree.size()));
    Put32(image, section + 20, kSectionOffset);
    image.insert(image.end(), tree.begin(), tree.end());
    return image;
}

TEST(PeFile, ReadsHeadersAndResourceTreeOfAKnownImage) {
    PeFile file(TinyImage());
    EXPECT_EQ(file.Machine(), kMachineI386);
    EXPECT_EQ(file.Subsystem(), kSubsystemGui);
    EXPECT_FALSE(file.IsDll());
    ASSERT_EQ(file.Resources().size(), 1u);
    const Resource& resource = file.Resources()[0];
    EXPECT_EQ(resource.type.ToString(), "\"CUSTOM\"");
    EXPECT_EQ(resource.name.ToString(), "#101");
    EXPECT_EQ(resource.language, 2052);
    EXPECT_EQ(resource.data, (Bytes{'S', 'W', 'F', '!'}));
    EXPECT_NE(file.FindResource({std::nullopt, "CUSTOM"}, {101, ""}), nullptr);
    EXPECT_EQ(file.FindResource({std::nullopt, "CUSTOM"}, {102, ""}), nullptr);
}

TEST(PeFile, RefusesMalformedImages) {
    Bytes no_pe_signature = TinyImage();
    no_pe_signature[0x40] = 'X';
    Bytes header_past_end = TinyImage();
    Put32(header_past_end, 0x3C, 0x7FFFFFF0);
    Bytes payload_past_end = TinyImage();
    Put32(payload_past_end, kSectionOffset + 0x4C, 0x10000);
    Bytes cut_tree = TinyImage();
    cut_tree.resize(kSectionOffset + 0x30);
    Bytes address_outside_sections = TinyImage();
    Put32(address_outside_sections, kSectionOffset + 0x48, 0x9000);

    struct Case {
        const char* what;
        Bytes image;
    };
    const Case cases[] = {
        {"empty", {}},
        {"only MZ", {'M', 'Z'}},
        {"no PE signature", no_pe_signature},
        {"header past the end", header_past_end},
        {"payload past the end", payload_past_end},
        {"payload outside every section", address_outside_sections},
        {"language level loops to the root", TinyImage(0x80000000u)},
        {"language level loops to itself", TinyImage(0x80000000u | 0x30)},
        {"cut inside the resource tree", cut_tree},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(PeFile{c.image}, PeError) << c.what;
    }
}

TEST(PeFile, NeverReadsPastTheEndOfACutBuiltImage) {
    // Any Windows file of ours will do; each cut must either parse or be
    // refused, and the sanitizers see any read past the end.
    std::optional<std::filesystem::path> built;
    for (const char* preset : {"win64", "win32"}) {
        WindowsBuild build{preset, 0};
        if (!built) built = build.File("mivo-e2e-menu-hook");
    }
    if (!built) GTEST_SKIP() << "no Windows build of the test hook DLL to cut";
    std::ifstream in(*built, std::ios::binary);
    Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NO_THROW(PeFile{whole});
    for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 64 + 1) {
        try {
            PeFile file(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        } catch (const PeError&) {
        }
    }
}

}  // namespace
}  // namespace pe
