/*
 * Puts the caller's session values beside a fixed message text; an empty value keeps its field
 * instead of being dropped.
 */
#include "session/KeepAliveRequest.h"

FormFields KeepAliveRequestFields(const QString &sessionEMail, const QString &loginId,
                                  const QString &userName)
{
    return {{QStringLiteral("message"), QStringLiteral("Keep Me Loged!")},
            {QStringLiteral("email"), sessionEMail},
            {QStringLiteral("loginid"), loginId},
            {QStringLiteral("username"), userName}};
}
