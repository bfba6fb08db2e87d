// The resources the program is built with: version, pictures, cursor and the About string,
// and the ids that name them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resource.h"
#include "version.h"
#include "win/gdi.h"

namespace {

HMODULE Self() { return ::GetModuleHandleW(nullptr); }

TEST(Resources, VersionIsTheOneOfVersionH) {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, data.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    const DWORD high = MAKELONG(LEXIWEAVE_VERSION_MINOR, LEXIWEAVE_VERSION_MAJOR);
    const DWORD low = MAKELONG(LEXIWEAVE_VERSION_BUILD, LEXIWEAVE_VERSION_PATCH);
    EXPECT_EQ(info->dwFileVersionMS, high);
    EXPECT_EQ(info->dwFileVersionLS, low);
    EXPECT_EQ(info->dwProductVersionMS, high);
    EXPECT_EQ(info->dwProductVersionLS, low);

    // The manifest is made from the same version by the build.
    const HRSRC manifest = ::FindResourceW(Self(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(Self(), manifest)));
    const std::string text(bytes, ::SizeofResource(Self(), manifest));
    const std::string identity = "name=\"Lexiweave\" version=\"" LEXIWEAVE_VERSION_FULL "\"";
    EXPECT_NE(text.find(identity), std::string::npos) << text;
}

TEST(Resources, IconGroupHoldsThirteenSizesFrom16To120) {
    const HRSRC found = ::FindResourceW(Self(), MAKEINTRESOURCEW(IDI_APP_ICON), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const unsigned char*>(::LockResource(::LoadResource(Self(), found)));
    // GRPICONDIR: reserved, type, count; then 14-byte entries starting with width.
    const int count = group[4] | group[5] << 8;
    ASSERT_EQ(count, 13);
    int smallest = 256, largest = 0;
    for (int i = 0; i < count; ++i) {
        const int width = group[6 + 14 * i] == 0 ? 256 : group[6 + 14 * i];
        smallest = std::min(smallest, width);
        largest = std::max(largest, width);
    }
    EXPECT_EQ(smallest, 16);
    EXPECT_EQ(largest, 120);
}

TEST(Resources, BannerIs948By85At24Bits) {
    const auto banner = static_cast<HBITMAP>(::LoadImageW(
        Self(), MAKEINTRESOURCEW(IDB_BANNER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(banner, nullptr);
    BITMAP info{};
    ::GetObjectW(banner, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 948);
    EXPECT_EQ(info.bmHeight, 85);
    EXPECT_EQ(info.bmBitsPixel, 24);
    ::DeleteObject(banner);
}

TEST(Resources, HandCursorPointsFromItsFingertip) {
    const HCURSOR cursor = ::LoadCursorW(Self(), MAKEINTRESOURCEW(IDC_LINK_CURSOR));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 0u);
    EXPECT_EQ(info.hbmColor, nullptr) << "monochrome: the mask holds both halves";
    BITMAP mask{};
    ::GetObjectW(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 64);
    ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
}

// A control and a command of one number would each reach the other's handler, and a dialog
// finds only the first of two controls of one number; so every id, of whatever kind, has a
// number of its own, and all are written in resource.h.
TEST(Resources, EveryIdInResourceHHasANumberOfItsOwn) {
    std::ifstream header(LEXIWEAVE_RESOURCE_HEADER);
    ASSERT_TRUE(header) << "cannot read " << LEXIWEAVE_RESOURCE_HEADER;
    std::map<long, std::string> nameOf;
    std::string line;
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string define, name, value;
        if (!(words >> define >> name >> value) || define != "#define" || !name.starts_with("ID"))
            continue;
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 0);
        if (end == value.c_str() || *end != '\0') continue;  // IDC_STATIC's (-1)
        const auto [first, added] = nameOf.emplace(number, name);
        EXPECT_TRUE(added) << name << " has the number of " << first->second << ": " << number;
    }
    EXPECT_EQ(nameOf[IDC_SIZE_GRIP], "IDC_SIZE_GRIP") << "the header was not read as written";
}

TEST(Resources, AboutMenuString) {
    EXPECT_EQ(LoadResourceString(IDS_ABOUT_MENU), "&About Lexiweave...");
    EXPECT_EQ(LoadResourceString(9999), "");
}

}  // namespace
