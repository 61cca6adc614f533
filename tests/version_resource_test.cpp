// version_resource_test.cpp: what Explorer's Properties show of itersolve.exe,
// read back with the system's own calls (Windows only).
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

std::wstring stringValue(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  std::wstring key = L"\\StringFileInfo\\040904B0\\";  // in steps: GCC 12 warns, wrongly, of one expression
  key += name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return std::wstring();
  return static_cast<const wchar_t*>(value);
}

TEST(VersionResource, NamesTheProductAndItsVersion) {
  const std::wstring path = exePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version resource in " << ITERSOLVE_EXE;
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const DWORD major = ITERSOLVE_VERSION_MAJOR, minor = ITERSOLVE_VERSION_MINOR,
              patch = ITERSOLVE_VERSION_PATCH;
  EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);

  const std::string version = ITERSOLVE_VERSION;
  EXPECT_EQ(stringValue(info, L"ProductVersion"), std::wstring(version.begin(), version.end()));
  EXPECT_EQ(stringValue(info, L"FileVersion"), std::wstring(version.begin(), version.end()));
  EXPECT_EQ(stringValue(info, L"ProductName"), L"itersolve");
  EXPECT_NE(stringValue(info, L"FileDescription").find(L"linear systems"), std::wstring::npos);
}

}  // namespace
