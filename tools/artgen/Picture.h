// One picture of the image pack: its item name, pixel size, file format and how to paint it.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class TGameCatalog;

enum class PictureFormat { Png, Jpeg };

struct PictureItem {
    QString name;          // item name, upper case, no extension
    QSize size;
    PictureFormat format;
    std::function<void(QPainter &, const QRectF &)> paint;
};

// Every picture of the image pack: the interface pictures, the news pictures and the covers.
std::vector<PictureItem> imagePackPictures(const TGameCatalog &catalog);
