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
    // Shows words: painted again for each translation, under NAME_<LANGUAGE>.
    bool worded = false;
    // Where set, the only words of the picture a translation changes: the translation's
    // picture is kept when they differ from the English ones. Without it the bytes are
    // compared, which for a picture painted after many others can differ by the glyph cache's
    // state alone.
    std::function<QString()> words;
};

// A caption's words in the language being painted (English without a translation).
QString caption(const char *source);

// Every picture of the image pack: the interface pictures, the news pictures and the covers.
std::vector<PictureItem> imagePackPictures(const TGameCatalog &catalog);
