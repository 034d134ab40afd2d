/*
 * Builds the form body in one pass; the separator depends on what is already written, so skipped
 * leading fields leave no stray "&".
 */
#include "platform/FormFields.h"

#include <QUrl>

QByteArray EncodeFormBody(const FormFields &fields)
{
    QByteArray body;
    for (const FormField &field : fields) {
        if (field.value.isEmpty())
            continue;
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.name);
        body += '=';
        body += QUrl::toPercentEncoding(field.value);
    }
    return body;
}
