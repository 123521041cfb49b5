// Runs a program in a child process and writes what that child cost to a report file, as one line:
// its exit code (-1 when a signal ended it), the signal (0 when it exited), its processor time in
// microseconds (user and system) and the peak of its resident memory in kilobytes.
//
//   measure-child REPORT PROCESSOR_SECONDS WALL_SECONDS PROGRAM [ARGUMENT...]
//
// The child is forked from this small process, not from the test: Linux carries the resident size
// of a process at fork into the peak that wait4 reports for it after exec, so a child forked from a
// test would count the test's own memory. The child passes its processor time or its wall-clock
// time and is ended by a signal (SIGXCPU, SIGALRM). It keeps this process's environment, standard
// output and standard error. Exit status 0 when the report was written, 2 on misuse, else 1.

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Argument { ReportPath = 1, ProcessorSeconds, WallSeconds, Program, ArgumentCount };
constexpr int ExecFailed = 127;
constexpr long long MicrosecondsPerSecond = 1000000;

long long microseconds(const timeval& time)
{
    return time.tv_sec * MicrosecondsPerSecond + time.tv_usec;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void execLimited(char** argv, rlim_t processorSeconds, unsigned wallSeconds)
{
    const rlimit noCore { 0, 0 };
    const rlimit processor { processorSeconds, processorSeconds + 1 };
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_CPU, &processor);
    alarm(wallSeconds);
    execv(argv[0], argv);
    _exit(ExecFailed);
}

bool writeReport(const char* path, int status, const rusage& usage)
{
    FILE* report = std::fopen(path, "w");
    if (!report)
        return false;
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    const int written = std::fprintf(report, "%d %d %lld %ld\n", exitCode, signal,
        microseconds(usage.ru_utime) + microseconds(usage.ru_stime), usage.ru_maxrss);
    return std::fclose(report) == 0 && written > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < ArgumentCount) {
        std::fprintf(
            stderr, "usage: %s REPORT PROCESSOR_SECONDS WALL_SECONDS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const rlim_t processorSeconds = std::strtoul(argv[ProcessorSeconds], nullptr, 10);
    const unsigned wallSeconds = unsigned(std::strtoul(argv[WallSeconds], nullptr, 10));
    const pid_t child = fork();
    if (child == 0)
        execLimited(argv + Program, processorSeconds, wallSeconds);
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 1;
    return writeReport(argv[ReportPath], status, usage) ? 0 : 1;
}
