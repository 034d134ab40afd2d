/*
 * Decodes reply bodies so that byte offsets remain valid as character positions.
 */
#include "session/ReplyText.h"

QString ReadReplyText(const QByteArray &body)
{
    return QString::fromLatin1(body);
}

bool ReplyStartsWith(const QString &text, QLatin1StringView keyword)
{
    return text.startsWith(keyword, Qt::CaseSensitive);
}
