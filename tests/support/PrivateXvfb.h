// An Xvfb of a test's own on a display it picks itself (so parallel runs never share one),
// waited for until it accepts connections; stopped when the object goes.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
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
    QString start(const QString &screen = QStringLiteral("640x480x24"))
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return QStringLiteral("Xvfb is not installed");
        // -displayfd: Xvfb writes the free display it took once it is ready. -noreset: a
        // connection made while the server resets after its last client left would fail.
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                                 QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        if (!m_process.waitForStarted())
            return QStringLiteral("Xvfb did not start");
        QDeadlineTimer deadline(30000);
        QByteArray number;
        while (!deadline.hasExpired() && !number.endsWith('\n')) {
            m_process.waitForReadyRead(100);
            number += m_process.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty())
            return QStringLiteral("Xvfb did not come up");
        m_display = ':' + number.trimmed();
        xcb_connection_t *c = xcb_connect(m_display.constData(), nullptr);
        const bool up = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        return up ? QString() : QStringLiteral("Xvfb does not accept connections");
    }

    // The display, as for DISPLAY (":N"); empty before start().
    QByteArray display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};
