// The keep-alive that is also the status request.
#pragma once

#include "platform/FormFields.h"

// Before the first login only "message" and "loginid" ("0") are non-empty; after a logout
// the last session's values are still sent.
FormFields KeepAliveRequestFields(const QString &sessionEMail, const QString &loginId,
                                  const QString &userName);
