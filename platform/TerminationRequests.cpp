/*
 * Carries process signals into the event loop through a pipe: the handler writes the signal number
 * as one byte, the notifier wakes the loop, and readPipe() emits requested for each byte. The pipe
 * is global because a signal handler is given no object.
 */
#include "platform/TerminationRequests.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

constexpr int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
} // namespace

TerminationRequests::TerminationRequests(QObject *parent)
    : QObject(parent)
{
    // Non-blocking matters at both ends: the handler cannot stall on a full pipe, and the loop in
    // readPipe() stops once the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without the pipe the default handlers stay: the program still ends
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readPipe);
    // Handlers go in last, when the pipe they write to and its reader already exist.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : HandledSignals)
        ::sigaction(number, &action, nullptr);
}

TerminationRequests::~TerminationRequests()
{
    if (!m_notifier)
        return;
    // Default handling comes back before the pipe is closed, so a later signal does not write to a
    // closed descriptor.
    for (int number : HandledSignals)
        ::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationRequests::readPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit requested(byte);
}
