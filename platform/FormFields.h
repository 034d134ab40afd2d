// Ordered name/value lists of the service's form requests and their urlencoded body.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct FormField {
    QString name;
    QString value;
};

// Fields in the order they are sent. A field with an empty value is never sent.
using FormFields = QList<FormField>;

// "name=value" pairs joined by "&", in list order, names and values UTF-8 and percent-encoded
// (also "+", which a form decoder would otherwise read as a blank). Empty values are left out.
QByteArray EncodeFormBody(const FormFields &fields);
