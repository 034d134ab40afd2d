// The five news pictures of the home screen: a scene with a headline and a line of text.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

namespace NewsArt {

struct Story {
    QString name;       // NEWS1 .. NEWS5
    QSize size;
    QString headline;
    QString text;
    void (*scene)(QPainter &, const QRectF &);
};

std::vector<Story> stories();

void paint(QPainter &p, const QRectF &rect, const Story &story);

} // namespace NewsArt
