/*
 * Checks the splitting of paths and the conversion between absolute paths and paths relative to
 * the folder of a base file. Windows, UNC and POSIX forms are handled as text, so the tables mix
 * them and the named files need not exist. The last test joins both conversions: what one writes,
 * the other must read back to the same path. Only a base without a folder brings in the process's
 * current folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "util/PathNames.h"

namespace {

// One conversion: the base file, the path to convert against its folder, and the expected result.
// The tests of both directions share it.
struct PathCase {
  const char* base;
  const char* path;
  const char* expected;
};

// Folder and title join up to the path again, except for "C:p.cbp": the folder part is "C:", yet
// the title is cut only at a separator and so keeps the drive.
TEST(PathNamesTest, FolderPartKeepsDriveAndTrailingSeparatorAndTitleIsTheRest) {
  const struct {
    const char* path;
    const char* folder;
    const char* title;
  } cases[] = {
      {"C:\\work\\p.cbp", "C:\\work\\", "p.cbp"},
      {"C:\\p.cbp", "C:\\", "p.cbp"},
      {"C:p.cbp", "C:", "C:p.cbp"},
      {"p.cbp", "", "p.cbp"},
      {"", "", ""},
      {"C:\\work\\", "C:\\work\\", ""},
      {"\\\\srv\\share\\p.cbp", "\\\\srv\\share\\", "p.cbp"},
      {"/home/u/p.cbp", "/home/u/", "p.cbp"},
      {"data\\sub/d.cbd", "data\\sub/", "d.cbd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(GetPathFileTitle(c.path), c.title) << c.path;
  }
}

// A file in the base's own folder gets its bare name, one further down starts with ".\", and one
// elsewhere climbs with "..\" for each base folder not shared. From C:\proj\a\b to C:\d.cbd that
// is three steps up. The result keeps the spelling of the target path, not that of the base.
TEST(PathNamesTest, RelativePathFromBaseFileFolder) {
  const PathCase cases[] = {
      {"C:\\proj\\p.cbp", "C:\\proj\\d.cbd", "d.cbd"},
      {"C:\\proj\\p.cbp", "C:\\proj\\data\\d.cbd", ".\\data\\d.cbd"},
      {"C:\\proj\\p.cbp", "C:\\proj\\data\\sub\\d.cbd", ".\\data\\sub\\d.cbd"},
      {"C:\\proj\\p.cbp", "C:\\other\\d.cbd", "..\\other\\d.cbd"},
      {"C:\\proj\\a\\p.cbp", "C:\\proj\\d.cbd", "..\\d.cbd"},
      {"C:\\proj\\a\\p.cbp", "C:\\proj\\b\\d.cbd", "..\\b\\d.cbd"},
      {"C:\\p.cbp", "C:\\x\\d.cbd", ".\\x\\d.cbd"},
      {"C:\\proj\\a\\b\\p.cbp", "C:\\d.cbd", "..\\..\\..\\d.cbd"},
      // Whole folder names only; drives and folders compare without case.
      {"C:\\pro\\p.cbp", "C:\\proj\\d.cbd", "..\\proj\\d.cbd"},
      {"C:\\Proj\\p.cbp", "c:\\PROJ\\Data\\d.cbd", ".\\Data\\d.cbd"},
      // A base that names a folder, doubled separators.
      {"C:\\proj\\", "C:\\proj\\data\\d.cbd", ".\\data\\d.cbd"},
      {"C:\\proj\\\\p.cbp", "C:\\proj\\data\\d.cbd", ".\\data\\d.cbd"},
      {"\\\\srv\\share\\proj\\p.cbp", "\\\\SRV\\Share\\data\\d.cbd", "..\\data\\d.cbd"},
      // POSIX paths keep their separator and their case.
      {"/home/u/proj/p.cbp", "/home/u/proj/data/d.cbd", "./data/d.cbd"},
      {"/home/u/proj/p.cbp", "/home/u/other/d.cbd", "../other/d.cbd"},
      {"/home/u/proj/p.cbp", "/home/u/Proj/d.cbd", "../Proj/d.cbd"},
      {"/p.cbp", "/d.cbd", "d.cbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeRelativePath(c.base, c.path), c.expected) << c.base << " | " << c.path;
}

// Without a common root no relative form exists, so the path comes back unchanged. The root of a
// UNC path includes the share, which is why \\srv\a and \\srv\b do not match.
TEST(PathNamesTest, RelativePathLeavesOtherRootsAndAddressesAlone) {
  const PathCase cases[] = {
      {"C:\\proj\\p.cbp", "D:\\x\\d.cbd", "D:\\x\\d.cbd"},
      {"C:\\proj\\p.cbp", "http://host/page.htm", "http://host/page.htm"},
      {"C:\\proj\\p.cbp", "HTTP://HOST/X", "HTTP://HOST/X"},
      {"", "C:\\proj\\d.cbd", "C:\\proj\\d.cbd"},
      {"C:\\proj\\p.cbp", "d.cbd", "d.cbd"},
      {"p.cbp", "C:\\proj\\d.cbd", "C:\\proj\\d.cbd"},
      {"\\\\srv\\a\\p.cbp", "\\\\srv\\b\\d.cbd", "\\\\srv\\b\\d.cbd"},
      {"/home/u/p.cbp", "C:\\x\\d.cbd", "C:\\x\\d.cbd"},
      {"C:\\proj\\p.cbp", "/home/u/d.cbd", "/home/u/d.cbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeRelativePath(c.base, c.path), c.expected) << c.base << " | " << c.path;
}

// Climbing stops at the root: three steps up from C:\proj still give C:\d.cbd, and a UNC path
// never loses its share. A path that is already absolute is returned as written, even with ".."
// inside. Joined paths take the separator of the base.
TEST(PathNamesTest, AbsolutePathFromBaseFileFolder) {
  const std::string tooLongName = std::string(260, 'a');
  // The folder "C:\proj\" takes 8 characters, so 252 more reach exactly 260, the longest result
  // accepted.
  const std::string fitting = std::string(260 - 8, 'b');  // "C:\proj\" + name = 260
  const PathCase cases[] = {
      {"C:\\proj\\p.cbp", ".\\data\\d.cbd", "C:\\proj\\data\\d.cbd"},
      {"C:\\proj\\p.cbp", "..\\other\\d.cbd", "C:\\other\\d.cbd"},
      {"C:\\proj\\p.cbp", "d.cbd", "C:\\proj\\d.cbd"},
      {"C:\\proj\\p.cbp", "C:\\x\\d.cbd", "C:\\x\\d.cbd"},
      {"C:\\proj\\p.cbp", "C:\\x\\..\\d.cbd", "C:\\x\\..\\d.cbd"},
      {"C:\\p.cbp", "d.cbd", "C:\\d.cbd"},
      {"C:\\proj\\p.cbp", "\\root\\d.cbd", "C:\\root\\d.cbd"},
      {"C:\\proj\\p.cbp", "..\\..\\..\\d.cbd", "C:\\d.cbd"},
      {"C:\\proj\\p.cbp", "data\\", "C:\\proj\\data\\"},
      {"C:\\proj\\p.cbp", "data/sub//d.cbd", "C:\\proj\\data\\sub\\d.cbd"},
      {"C:\\proj\\p.cbp", "C:d.cbd", "C:\\proj\\d.cbd"},
      {"C:\\proj\\p.cbp", "http://host/x", "http://host/x"},
      {"\\\\srv\\share\\proj\\p.cbp", "..\\d.cbd", "\\\\srv\\share\\d.cbd"},
      {"\\\\srv\\share\\proj\\p.cbp", "..\\..\\d.cbd", "\\\\srv\\share\\d.cbd"},
      {"C:\\\xe9\xa1\xb9\xe7\x9b\xae\\p.cbp", "d.cbd", "C:\\\xe9\xa1\xb9\xe7\x9b\xae\\d.cbd"},
      // Paths written on the old platform, read under a POSIX project.
      {"/home/u/proj/p.cbp", "..\\other\\d.cbd", "/home/u/other/d.cbd"},
      {"/home/u/proj/p.cbp", ".\\data\\d.cbd", "/home/u/proj/data/d.cbd"},
      {"/home/u/proj/p.cbp", "./data/../d.cbd", "/home/u/proj/d.cbd"},
      {"/home/u/p.cbp", "/etc/x", "/etc/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeAbsolutePath(c.base, c.path), c.expected) << c.base << " | " << c.path;

  EXPECT_EQ(MakeAbsolutePath("C:\\proj\\p.cbp", fitting), "C:\\proj\\" + fitting);
  EXPECT_EQ(MakeAbsolutePath("C:\\proj\\p.cbp", tooLongName), "");
  // A drive without a leading separator is resolved only on the base's own drive; "C:d.cbd" in the
  // table works, while another drive gives an empty string.
  EXPECT_EQ(MakeAbsolutePath("C:\\proj\\p.cbp", "D:d.cbd"), "");
}

// An empty base and a bare file name both lack a folder.
TEST(PathNamesTest, AbsolutePathWithoutBaseFolderUsesCurrentFolderAndKeepsIt) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string expected = (before / "sub" / "d.cbd").string();
  EXPECT_EQ(MakeAbsolutePath("", "sub\\d.cbd"), expected);
  EXPECT_EQ(MakeAbsolutePath("p.cbp", "sub/d.cbd"), expected);
  // The current folder belongs to the whole process, so the conversion must leave it as it was.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(PathNamesTest, RelativeThenAbsoluteGivesBackThePath) {
  const struct {
    const char* base;
    // Each row must fill all six places; a shorter one would leave null pointers that the loop
    // still passes on.
    const char* files[6];
  } cases[] = {
      {"C:\\proj\\p.cbp",
       {"C:\\proj\\d.cbd", "C:\\proj\\data\\d.cbd", "C:\\other\\d.cbd", "C:\\d.cbd", "C:\\a\\b\\c\\d.cbd",
        "C:\\proj\\x\\..y\\d.cbd"}},
      {"C:\\proj\\deep\\er\\p.cbp",
       {"C:\\proj\\d.cbd", "C:\\proj\\deep\\d.cbd", "C:\\x.cbd", "C:\\proj\\deep\\er\\in\\d.cbd",
        "C:\\proj\\deeper\\d.cbd", "C:\\q\\r\\s.cbd"}},
      {"/home/u/proj/p.cbp",
       {"/home/u/proj/d.cbd", "/home/u/proj/data/d.cbd", "/home/u/other/d.cbd", "/d.cbd", "/home/u/Proj/d.cbd",
        "/home/x y/d.cbd"}},
  };
  for (const auto& c : cases) {
    // Among the files are near misses for the parser: "..y" is a folder name and not a step up,
    // and "deeper" only begins like "deep".
    for (const char* file : c.files) {
      const std::string relative = MakeRelativePath(c.base, file);
      EXPECT_EQ(MakeAbsolutePath(c.base, relative), file) << c.base << " | " << file << " via " << relative;
    }
  }
}

}  // namespace
