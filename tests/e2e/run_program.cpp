// Runs the plotvex program in a folder with typed input, within a time limit.
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// The child gets pipes or /dev/null as its standard streams and becomes the program, while the
// parent feeds input and collects output in one poll loop. Serving both directions together keeps
// the two processes from blocking each other on full pipes. The loop ends when the output closes
// or the deadline kills the child, which is then reaped for its status.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const std::string* typed,
                     int timeLimitSeconds, const std::vector<int>& closed) {
  int inPipe[2], outPipe[2];
  if (pipe(inPipe) != 0 || pipe(outPipe) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (typed) {
      dup2(inPipe[0], 0);
    } else {
      int devNull = open("/dev/null", O_RDONLY);
      dup2(devNull, 0);
    }
    dup2(outPipe[1], 1);
    close(inPipe[0]);
    close(inPipe[1]);
    close(outPipe[0]);
    close(outPipe[1]);
    // Done after the redirections, since dup2 would open 0 or 1 again.
    for (int fd : closed) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  // While the parent held this end, the read below would never see the end of the output.
  close(outPipe[1]);
  // Writing to a program that has already ended then returns an error instead of killing the
  // runner.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  if (!typed || typed->empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  }
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
  for (;;) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
    // Waking every 200 ms lets the deadline be checked even when the program is silent.
    int n = poll(fds, inPipe[1] >= 0 ? 2 : 1, 200);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      break;
    }
    if (n <= 0) continue;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      char buf[65536];
      ssize_t got = read(outPipe[0], buf, sizeof buf);
      if (got <= 0) break;
      result.screen.append(buf, static_cast<std::size_t>(got));
    }
    if (inPipe[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(inPipe[1], typed->data() + written, typed->size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      if (put < 0 || written == typed->size()) {
        close(inPipe[1]);
        inPipe[1] = -1;
      }
    }
  }
  if (inPipe[1] >= 0) close(inPipe[1]);
  close(outPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as 128 plus its number: SIGKILL, 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
