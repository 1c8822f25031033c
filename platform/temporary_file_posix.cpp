#include "platform/temporary_file.h"

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/interrupt_cleanup.h"
#include "platform/system_reason.h"

namespace {

int temporary = -1;
std::string temporaryName;
std::string temporaryTarget;

// The owner, group and umask this process gives a file it creates.
struct Creator {
  uid_t owner;
  gid_t group;
  mode_t umask;
};

const Creator& creator() {
  static const Creator self = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return Creator{geteuid(), getegid(), mask};
  }();
  return self;
}

// The replaced file's mode as new content may have it: never set-user or
// set-group, whoever runs the tool. The kernel clears those bits when any
// user but root writes a file; a file written anew must not keep them for
// root either, or a program that the old one was would run the new bytes
// with its owner's rights.
mode_t keptMode(const struct stat& replaced) {
  return replaced.st_mode & 07777 & ~mode_t{S_ISUID | S_ISGID};
}

// A file that replaces one of the same owner and group is created with its
// mode at once; any other is private until it has that file's permissions.
// A new one gets 0666 less the umask.
mode_t creationMode(const struct stat* replaced) {
  if (replaced == nullptr) return 0666;
  const Creator& self = creator();
  const mode_t mode = keptMode(*replaced);
  const bool sameOwner = replaced->st_uid == self.owner && replaced->st_gid == self.group;
  return sameOwner && (mode & ~mode_t{0777}) == 0 ? mode : S_IRUSR | S_IWUSR;
}

// The replaced file's owner and group where this process may give them, as
// `sed -i` keeps them, and its mode but the set-user and set-group bits.
// Each is set only where the creation did not already give it.
// A failed fchown leaves the file the process's own, as it was created: the
// answer is there to be let go, which the C library's own marking of fchown
// would not allow.
bool giveOwner(int file, uid_t owner, gid_t group) { return fchown(file, owner, group) == 0; }

void takePermissionsOf(int file, const struct stat& replaced, mode_t created) {
  const Creator& self = creator();
  const mode_t mode = keptMode(replaced);
  if (replaced.st_uid != self.owner)
    static_cast<void>(giveOwner(file, replaced.st_uid, static_cast<gid_t>(-1)));
  if (replaced.st_gid != self.group)
    static_cast<void>(giveOwner(file, static_cast<uid_t>(-1), replaced.st_gid));
  // A mode that cannot be set leaves the file as private as it was created.
  if ((created & ~self.umask) != mode) static_cast<void>(fchmod(file, mode));
}

void forget() {
  const InterruptsHeld held;
  unlink(temporaryName.c_str());
  keepOnInterrupt();
}

}  // namespace

bool createTemporary(const std::string& name, const std::string& target, bool& taken,
                     std::string& reason) {
  watchInterrupts();
  // What the rename replaces decides what is kept: the name itself, never
  // followed. A symbolic link there is replaced by a new file of this
  // process's own, whatever it leads to.
  struct stat standing;
  const bool replacing = lstat(target.c_str(), &standing) == 0 && S_ISREG(standing.st_mode);
  const mode_t created = creationMode(replacing ? &standing : nullptr);
  temporaryName = name;
  const InterruptsHeld held;
  temporary = open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
  if (temporary < 0) {
    const int error = errno;
    taken = error == EEXIST;
    reason = systemReason(error);
    return false;
  }
  removeOnInterrupt(temporaryName);
  temporaryTarget = target;
  if (replacing) takePermissionsOf(temporary, standing, created);
  return true;
}

bool writeTemporary(const unsigned char* data, std::size_t length, std::string& reason) {
  while (length > 0) {
    const ssize_t written = write(temporary, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      reason = systemReason(written < 0 ? errno : EIO);
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool renameTemporary(std::string& reason) {
  const bool closed = close(temporary) == 0;
  temporary = -1;
  if (!closed) {
    reason = systemReason(errno);
    forget();
    return false;
  }
  bool renamed = false;
  {
    const InterruptsHeld held;
    renamed = std::rename(temporaryName.c_str(), temporaryTarget.c_str()) == 0;
    if (!renamed) reason = systemReason(errno);
    if (renamed) keepOnInterrupt();
  }
  if (renamed) return true;
  forget();
  return false;
}

void removeTemporary() {
  if (temporary < 0) return;
  // Whether it closes cleanly does not matter: the file goes.
  static_cast<void>(close(temporary));
  temporary = -1;
  forget();
}

#endif
