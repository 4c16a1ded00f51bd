/*
 * Exercises Files against a real temporary folder: whole-file operations, the change counter, and
 * which exception type each kind of failure raises. Permission checks do not bind root, so the
 * access test runs its body through AsUnprivileged, which moves to a child process when needed and
 * brings the result back as an exit status. Throws turns an expected exception into a bool that
 * can cross that boundary.
 */
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "TempDir.h"

using namespace Engine;

namespace {

// Runs `check` as an unprivileged user (a child process when we are root) and returns its result.
bool AsUnprivileged(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  pid_t pid = ::fork();
  // The group is dropped first, since after setuid the child no longer has the right to change it.
  // The child leaves through _exit so that it neither runs the parent's exit handlers nor flushes
  // copies of its buffers.
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, or one that could not drop its rights (status 3), counts as false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// True for E and types derived from it; false for another exception as well as for none.
template <class E>
bool Throws(const std::function<void()>& f) {
  try {
    f();
  } catch (const E&) {
    return true;
  } catch (...) {
    return false;
  }
  return false;
}

}  // namespace

TEST(Files, WholeFileOperations) {
  TempDir dir;
  auto a = dir / "a.txt";
  Files::WriteAllText(a, "hello\n\xC3\xA9");
  EXPECT_TRUE(Files::Exists(a));
  EXPECT_EQ(Files::ReadAllText(a), "hello\n\xC3\xA9");
  // Writes fewer bytes than the file held, so the size of 3 below also shows that the old content
  // was cut off.
  Files::WriteAllBytes(a, {0, 1, 2});
  EXPECT_EQ(Files::ReadAllBytes(a), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_EQ(Files::FileSize(a), 3u);

  Files::CreateDirectories(dir / "sub/deeper");
  Files::CreateDirectories(dir / "sub/deeper");  // again: fine
  Files::Copy(a, dir / "sub/b.bin", false);
  // The last argument of Copy and Move allows overwriting; with false, an existing target is an
  // error.
  EXPECT_THROW(Files::Copy(a, dir / "sub/b.bin", false), IoError);
  Files::Copy(a, dir / "sub/b.bin", true);
  Files::Move(dir / "sub/b.bin", dir / "c.bin", false);
  EXPECT_FALSE(Files::Exists(dir / "sub/b.bin"));
  EXPECT_THROW(Files::Move(a, dir / "c.bin", false), IoError);
  EXPECT_EQ(Files::ReadAllBytes(dir / "c.bin").size(), 3u);  // the refused move kept the target
  Files::Move(a, dir / "c.bin", true);
  EXPECT_FALSE(Files::Exists(a));

  // Listings give bare names, keep files and folders apart, and do not descend into subfolders.
  EXPECT_EQ(Files::ListFiles(dir.Path()), (std::vector<std::string>{"c.bin"}));
  EXPECT_EQ(Files::ListDirectories(dir.Path()), (std::vector<std::string>{"sub"}));
  Files::Delete(dir / "c.bin");
  Files::Delete(dir / "c.bin");  // missing: fine
  EXPECT_THROW(Files::DeleteDirectory(dir / "sub", false), IoError);  // not empty
  Files::DeleteDirectory(dir / "sub", true);
  EXPECT_FALSE(Files::DirectoryExists(dir / "sub"));
}

TEST(Files, ChangesCountEveryDoneChange) {
  TempDir dir;
  const auto file = dir.Path() / "a.txt";
  uint64_t before = Files::Changes();
  // Moves the baseline on with each call, so every check covers just what happened since the one
  // before. It asks for growth, not an exact step.
  const auto changed = [&] {
    const uint64_t now = Files::Changes();
    const bool grew = now > before;
    before = now;
    return grew;
  };
  Files::CreateDirectories(dir.Path() / "sub");
  EXPECT_TRUE(changed());
  Files::CreateDirectories(dir.Path() / "sub");  // already there
  EXPECT_FALSE(changed());
  Files::WriteAllText(file, "x");
  EXPECT_TRUE(changed());
  Files::ReadAllText(file);
  Files::ListFiles(dir.Path());
  EXPECT_FALSE(changed());
  Files::Move(file, dir.Path() / "b.txt", false);
  EXPECT_TRUE(changed());
  Files::Copy(dir.Path() / "b.txt", file, false);
  EXPECT_TRUE(changed());
  Files::Delete(file);
  EXPECT_TRUE(changed());
  Files::Delete(file);  // already gone
  EXPECT_FALSE(changed());
  // A write that fails because its folder is missing must not count as a change.
  EXPECT_THROW(Files::WriteAllText(dir.Path() / "missing" / "c.txt", "x"), FileNotFoundError);
  EXPECT_FALSE(changed());
  Files::DeleteDirectory(dir.Path() / "sub", false);
  EXPECT_TRUE(changed());
}

TEST(Files, FailuresAreTypedByCause) {
  TempDir dir;
  EXPECT_THROW(Files::ReadAllBytes(dir / "missing"), FileNotFoundError);
  EXPECT_THROW(Files::WriteAllText(dir / "no/such/folder.txt", "x"), FileNotFoundError);
  EXPECT_THROW(Files::ReadAllBytes(dir.Path()), IoError);  // a folder is not a file
  EXPECT_THROW(Files::ListFiles(dir / "missing"), FileNotFoundError);
  // On Linux this device opens normally and fails the write itself, so the error has to be noticed
  // after the open.
  EXPECT_THROW(Files::WriteAllText("/dev/full", "x"), IoError);  // no space left
  Files::WriteAllText(dir / "blocker", "x");
  // The parent exists but is a file, so no folder can be made beneath it.
  EXPECT_THROW(Files::CreateDirectories(dir / "blocker" / "sub"), IoError);
  EXPECT_FALSE(Throws<AccessDeniedError>([&] { Files::ReadAllBytes(dir / "missing"); }));
}

TEST(Files, AccessRefusalIsNotAnIoFailure) {
  // The folder is opened up to 0755 so that the child's user can pass through it; otherwise the
  // refusals would come from the folder and not from the entries under test.
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  auto secret = dir / "secret.txt";
  Files::WriteAllText(secret, "x");
  ::chmod(secret.c_str(), 0600);
  // Mode 0555 allows entering and listing but not creating entries, which is what the two create
  // attempts need.
  auto locked = dir / "locked";
  Files::CreateDirectories(locked);
  ::chmod(locked.c_str(), 0555);
  // Under root, 0600 already shuts out the child's user. Otherwise the test's own user owns the
  // file and could read it, so all rights are taken away.
  if (::geteuid() != 0) ::chmod(secret.c_str(), 0000);
  const bool refused = AsUnprivileged([&] {
    // Since Throws also matches derived types, the last clause shows that AccessDeniedError is not
    // a kind of IoError.
    return Throws<AccessDeniedError>([&] { Files::ReadAllBytes(secret); }) &&
           Throws<AccessDeniedError>([&] { Files::WriteAllText(locked / "new.txt", "x"); }) &&
           Throws<AccessDeniedError>([&] { Files::CreateDirectories(locked / "sub"); }) &&
           !Throws<IoError>([&] { Files::ReadAllBytes(secret); });
  });
  ::chmod(locked.c_str(), 0755);
  ::chmod(secret.c_str(), 0600);
  // Checked once the modes are back, so the folder can be cleaned up whatever the result.
  EXPECT_TRUE(refused);
}
