// Desktop notifications (org.freedesktop.Notifications on the session bus), for news the
// player may miss while the launcher's window is in the background. Without a session bus or
// a notification service nothing happens: no error, no wait.
#pragma once

#include <QString>

class DesktopNotifier {
public:
    // Sends the notification without waiting for an answer; false when there is no session
    // bus to send it on.
    bool notify(const QString &summary, const QString &body) const;
};
