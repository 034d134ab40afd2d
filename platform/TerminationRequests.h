// SIGTERM, SIGINT and SIGHUP (the session ending, a service manager, Ctrl+C in a terminal)
// become one signal in the event loop, so the launcher ends through its normal exit instead
// of being cut off with its settings unwritten.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationRequests : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per program.
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

signals:
    void requested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
};
