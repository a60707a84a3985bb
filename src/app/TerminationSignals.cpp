/*
 * Turns termination signals into a quit of the Qt event loop by using a socket pair. The signal
 * handler only writes one byte to one end. A QSocketNotifier on the other end runs inside the
 * event loop, drains the bytes and calls QCoreApplication::quit.
 */
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qorvel {
namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int signalPair[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPair[0], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPair) != 0) {
        // If the socket pair cannot be made, no handlers are installed and the signals keep their
        // default action.
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPair[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // The socket is non-blocking, so the loop drains the bytes of several signals and stops
        // when read returns nothing, instead of blocking.
        while (read(signalPair[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupted resume rather than fail.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace qorvel
