// A second start of the launcher brings the running one to the front: the running launcher
// listens on a local socket beside its lock, and the second process, which ends without a
// window, only says "raise" there.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class InstanceActivation : public QObject {
    Q_OBJECT
public:
    explicit InstanceActivation(QObject *parent = nullptr);
    ~InstanceActivation() override;

    // The socket's path for the instance name, in the user's runtime folder.
    static QString SocketPath(const QString &name = QStringLiteral("Quorvel-App"));

    // Called by the launcher that holds the one-launcher lock; a socket left by a crashed run
    // is replaced. False (and the reason in `problem`) when the socket cannot be made.
    bool listen(const QString &name = QStringLiteral("Quorvel-App"));
    QString problem() const { return m_problem; }

    // From the start of the running launcher's exit on, a second start is told so, and waits
    // for the lock instead of ending unseen.
    void setEnding() { m_ending = true; }

    enum class Answer { Raised, Ending, NoAnswer };
    // Called by a second start: asks the running launcher to come to the front.
    static Answer RequestActivation(const QString &name = QStringLiteral("Quorvel-App"), int timeoutMs = 3000);

signals:
    void activationRequested();

private:
    void readRequests();
    QLocalServer *m_server = nullptr;
    QString m_problem;
    bool m_ending = false;
};
