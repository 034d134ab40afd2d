// What the desktop says when a game job ends while the launcher is in the background.
#pragma once

#include <QString>

enum class GameJobKind { None, Install, Update, Delete, LauncherUpdate };

struct JobEndNotice {
    QString summary;
    QString body;
};

// `failure` is empty for a job that succeeded; otherwise the console's line saying why.
JobEndNotice MakeJobEndNotice(GameJobKind kind, const QString &title, const QString &failure);
