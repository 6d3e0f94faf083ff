// The print command: fork/execvp with the job's path, never a shell.
#include "services/dos/print_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desk::dos {

CommandResult run_print_command(const std::vector<std::string>& command, const std::string& path) {
  CommandResult r;
  std::vector<std::string> args = command;
  args.push_back(path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A close-on-exec pipe tells the parent whether execvp failed: it closes
  // unread on success and carries errno otherwise.
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    r.ok = false;
    r.message = "PRINT COMMAND NOT RUN: " + std::string(std::strerror(errno));
    return r;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    r.ok = false;
    r.message = "PRINT COMMAND NOT RUN: " + std::string(std::strerror(err));
    return r;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      ::dup2(null_fd, 0);
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
      if (null_fd > 2) ::close(null_fd);  // the command gets 0-2 only
    }
    ::execvp(argv[0], argv.data());
    int err = errno;
    ssize_t ignored = ::write(pipefd[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(pipefd[1]);
  int child_errno = 0;
  ssize_t n;
  do {
    n = ::read(pipefd[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  ::close(pipefd[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof child_errno)) {
    r.ok = false;
    r.message = "PRINT COMMAND " + command[0] + " NOT RUN: " + std::strerror(child_errno);
    return r;
  }
  r.run = true;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return r;
  r.ok = false;
  if (WIFEXITED(status)) {
    r.message = "PRINT COMMAND " + command[0] + " FAILED, EXIT CODE " +
                std::to_string(WEXITSTATUS(status));
  } else {
    r.message = "PRINT COMMAND " + command[0] + " ENDED BY SIGNAL";
  }
  return r;
}

}  // namespace desk::dos
