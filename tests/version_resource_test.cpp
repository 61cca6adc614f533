// version_resource_test.cpp: what Explorer shows of itersolve.exe, its icon
// and its Properties in English and in Russian, read back with the system's
// own calls (Windows only).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The exe's path for the Windows calls: under Wine a Unix path is on Z:.
std::wstring exePath() {
  std::string path = ITERSOLVE_EXE;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  return std::wstring(path.begin(), path.end());
}

std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The exe's whole version resource.
std::vector<char> versionInfo() {
  const std::wstring path = exePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
  return info;
}

// One string of the block for a language and code page ("041904B0").
std::wstring stringValue(const std::vector<char>& info, const wchar_t* block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  std::wstring key = L"\\StringFileInfo\\";  // in steps: GCC 12 warns, wrongly, of one expression
  key += block;
  key += L"\\";
  key += name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return std::wstring();
  return static_cast<const wchar_t*>(value);
}

TEST(VersionResource, NamesTheProductAndItsVersion) {
  const std::vector<char> info = versionInfo();
  ASSERT_FALSE(info.empty()) << "no version resource in " << ITERSOLVE_EXE;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const DWORD major = ITERSOLVE_VERSION_MAJOR, minor = ITERSOLVE_VERSION_MINOR,
              patch = ITERSOLVE_VERSION_PATCH;
  EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
}

// Each language's block: the product, its version, and a description in
// that language (the Russian one read back as the UTF-16 it was meant as).
TEST(VersionResource, SpeaksEnglishAndRussian) {
  const std::vector<char> info = versionInfo();
  ASSERT_FALSE(info.empty()) << "no version resource in " << ITERSOLVE_EXE;
  const struct {
    const wchar_t* block;
    const wchar_t* description;  // a part of FileDescription
  } languages[] = {
      {L"040904B0", L"linear systems"},
      {L"041904B0", L"\u0441\u0438\u0441\u0442\u0435\u043C \u043B\u0438\u043D\u0435\u0439\u043D\u044B\u0445"},  // систем линейных
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(testing::Message() << "block " << std::string(language.block, language.block + 8));
    EXPECT_EQ(stringValue(info, language.block, L"ProductName"), L"itersolve");
    EXPECT_EQ(stringValue(info, language.block, L"ProductVersion"), widen(ITERSOLVE_VERSION));
    EXPECT_EQ(stringValue(info, language.block, L"FileVersion"), widen(ITERSOLVE_VERSION));
    EXPECT_NE(stringValue(info, language.block, L"FileDescription").find(language.description), std::wstring::npos);
  }

  // The list Explorer picks the user's language from: both, as UTF-16.
  WORD* translations = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                             &length));
  ASSERT_EQ(length, 4 * sizeof(WORD));
  EXPECT_EQ(std::vector<WORD>(translations, translations + 4), (std::vector<WORD>{0x0409, 1200, 0x0419, 1200}));
}

// The icon Explorer draws: one group whose every image loads as an icon, at
// the sizes Explorer's views and the taskbar ask for.
TEST(VersionResource, HasAnIconAtEachSize) {
  HMODULE exe = LoadLibraryExW(exePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(exe, nullptr) << "cannot load " << ITERSOLVE_EXE << " as data";
  struct Freed {
    HMODULE module;
    ~Freed() { FreeLibrary(module); }
  } freed{exe};
  HRSRC group = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon group 1";
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(exe, group)));
  ASSERT_NE(directory, nullptr);
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(testing::Message() << size << " pixels");
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0);
    HRSRC image = FindResourceW(exe, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
    ASSERT_NE(image, nullptr);
    auto* bits = static_cast<BYTE*>(LockResource(LoadResource(exe, image)));
    HICON icon = CreateIconFromResourceEx(bits, SizeofResource(exe, image), TRUE, 0x00030000, size, size,
                                          LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(icon, &parts));
    BITMAP colour{};
    GetObjectW(parts.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
