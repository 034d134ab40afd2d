// How reply bodies of the login and status endpoints become text.
#pragma once

#include <QByteArray>
#include <QString>

// One character per byte (Latin-1): the reply is read from its first byte to its end,
// nothing is dropped or replaced.
QString ReadReplyText(const QByteArray &body);

// True when text begins with keyword, compared exactly (case-sensitive).
bool ReplyStartsWith(const QString &text, QLatin1StringView keyword);
