/*
 * Forks a child that resets its peak counter, notes its resident size, runs the work and sends the
 * rise of its high-water mark over that size back through a pipe as a raw double. The parent reads
 * it, waits for the child and keeps -1 when fewer bytes arrive.
 */
#include "ChildPeakMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace qorvel::bench {
namespace {

long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

} // namespace

double childPeakMegabytes(const std::function<void()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKilobytes("VmRSS");
        work();
        // Both fields are in kilobytes, so a rise of 51200 kB gives 50.0 MB.
        const double megabytes = static_cast<double>(statusKilobytes("VmHWM") - before) / 1024.0;
        if (write(pipeEnds[1], &megabytes, sizeof megabytes) != sizeof megabytes) {
            _exit(1);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    double megabytes = -1;
    if (read(pipeEnds[0], &megabytes, sizeof megabytes) != sizeof megabytes) {
        megabytes = -1;
    }
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return megabytes;
}

} // namespace qorvel::bench
