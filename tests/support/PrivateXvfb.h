// An Xvfb of a test's own, started on a given display and waited for until it accepts
// connections; stopped when the object goes.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <xcb/xcb.h>

class PrivateXvfb {
public:
    ~PrivateXvfb()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }

    // Empty when the server is up; otherwise why not (a missing Xvfb is worth a skip).
    QString start(const QByteArray &display, const QString &screen = QStringLiteral("640x480x24"))
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return QStringLiteral("Xvfb is not installed");
        // -noreset: the server would otherwise reset when the probe below disconnects, and
        // refuse the next client for a moment.
        m_process.start(QStringLiteral("Xvfb"), {QString::fromLatin1(display), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_process.waitForStarted())
            return QStringLiteral("Xvfb did not start");
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
            const bool up = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (up)
                return {};
            QThread::msleep(50);
        }
        return QStringLiteral("Xvfb did not come up");
    }

private:
    QProcess m_process;
};
