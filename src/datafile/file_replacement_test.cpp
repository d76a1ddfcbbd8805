// Replacing files of every kind a user can name: what the target is afterwards, what it holds,
// its permission bits, and that no temporary file is left behind.
#include "datafile/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/temp_folder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode; on a FIFO it waits for a writer and returns only once every
// writer has closed it.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in the folder, sorted, so that a stray temporary file shows.
std::string listing(const fs::path& folder) {
  // Each name is followed by one space, so "T " means T alone and an empty folder gives an empty
  // string.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const auto& name : names) text += name + " ";
  return text;
}

// The mask keeps the permission bits with setuid, setgid and sticky and drops the file type: a
// mode of 0100640 gives 0640.
unsigned permission_bits(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// The mode is set with chmod after writing, so the umask cannot change it and a read-only mode
// such as 0444 does not stop the write.
void old_file(const fs::path& name, mode_t mode) {
  std::ofstream(name) << "old";
  ::chmod(name.c_str(), mode);
}

// Each case builds T in a fresh folder, replaces it with "new text", then checks the folder
// listing, which file took the text, that T is still a link exactly when it was one, and the mode.
TEST(FileReplacement, EveryKindOfTargetKeepsWhatTheUserHad) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> prepare;  // makes T (and what it points to)
    const char* listing;                           // the folder afterwards
    const char* written;                           // the file that holds the new text
    unsigned mode;                                 // its permission bits; 0: not checked
  };
  const Case cases[] = {
      {"a new file", [](const fs::path&) {}, "T ", "T", 0},
      {"a file of mode 0640", [](const fs::path& d) { old_file(d / "T", 0640); }, "T ", "T", 0640},
      {"a read-only file", [](const fs::path& d) { old_file(d / "T", 0444); }, "T ", "T", 0444},
      {"a symbolic link",
       [](const fs::path& d) {
         old_file(d / "REAL", 0600);
         fs::create_symlink("REAL", d / "T");
       },
       "REAL T ", "REAL", 0600},
      {"a link to a link",
       [](const fs::path& d) {
         old_file(d / "REAL", 0644);
         fs::create_symlink("REAL", d / "MID");
         // The first link names its target relative to its own folder and this one an absolute
         // path, so both forms are followed.
         fs::create_symlink(d / "MID", d / "T");
       },
       "MID REAL T ", "REAL", 0644},
      {"a link to a file not made yet",
       [](const fs::path& d) { fs::create_symlink("NEW", d / "T"); }, "NEW T ", "NEW", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    const fs::path& d = folder.path();
    c.prepare(d);
    // symlink_status does not follow the link, so this records whether T itself is a link before
    // the replacement changes anything.
    const bool was_link = fs::is_symlink(fs::symlink_status(d / "T"));
    FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(d / "T"));
    EXPECT_TRUE(replacement.write("new text"));
    EXPECT_TRUE(replacement.commit());
    EXPECT_EQ(listing(d), c.listing);
    EXPECT_EQ(contents(d / c.written), "new text");
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(d / "T")), was_link);
    if (c.mode != 0) {
      EXPECT_EQ(permission_bits(d / c.written), c.mode);
    }
  }
}

// The reader thread starts before begin, since a FIFO with no reader cannot be opened for writing
// without waiting or failing; afterwards it must still be a FIFO with nothing beside it.
TEST(FileReplacement, AFifoIsWrittenWhereItStands) {
  testing::TempFolder folder;
  const fs::path fifo = folder.path() / "PIPE";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = contents(fifo); });
  FileReplacement replacement;
  ASSERT_TRUE(replacement.begin(fifo));
  EXPECT_TRUE(replacement.write("through the pipe"));
  EXPECT_TRUE(replacement.commit());
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(listing(folder.path()), "PIPE ");
}

// A replacement that is abandoned, dropped, withdrawn at its commit, or whose temporary file an
// interrupt removed leaves the old file as it was and nothing beside it.
TEST(FileReplacement, AnUnfinishedReplacementLeavesTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(FileReplacement&)> end;
  };
  const Case cases[] = {
      {"abandoned", [](FileReplacement& r) { r.abandon(); }},
      {"its temporary file removed by an interrupt",
       [](FileReplacement&) { remove_temporary_files(); }},
      {"dropped", [](FileReplacement&) {}},
      {"withdrawn just before the rename",
       [](FileReplacement& r) { EXPECT_FALSE(r.commit([] { return true; })); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    const fs::path target = folder.path() / "T";
    old_file(target, 0644);
    {
      FileReplacement replacement;
      ASSERT_TRUE(replacement.begin(target));
      EXPECT_TRUE(replacement.write("half"));
      // The temporary file must exist beside T before the case ends the replacement; otherwise the
      // check that nothing is left proves nothing.
      EXPECT_NE(listing(folder.path()).find("T.tmp-"), std::string::npos);
      c.end(replacement);
      // After each ending a commit must fail; the dropped replacement gets no call and is ended by
      // its destructor at the closing brace.
      if (std::string(c.what) != "dropped") {
        EXPECT_FALSE(replacement.commit());
      }
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(listing(folder.path()), "T ");
  }
}

// A folder cannot be replaced, nor can a file in a folder that does not exist; after these failed
// begins nothing is open, so write and commit fail and the folder keeps only SUB.
TEST(FileReplacement, AFolderOrAMissingFolderCannotBeReplaced) {
  testing::TempFolder folder;
  fs::create_directory(folder.path() / "SUB");
  FileReplacement replacement;
  EXPECT_FALSE(replacement.begin(folder.path() / "SUB"));
  EXPECT_FALSE(replacement.begin(folder.path() / "NONE" / "T"));
  EXPECT_FALSE(replacement.write("x"));
  EXPECT_FALSE(replacement.commit());
  EXPECT_EQ(listing(folder.path()), "SUB ");
}

}  // namespace
}  // namespace korvel
