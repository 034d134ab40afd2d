#include "widgets/ImageWidgets.h"

#include "widgets/AccessibleWidgets.h"
#include "widgets/PictureReader.h"

#include <QAccessible>
#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <memory>

namespace {
// Safe on any thread: QImage, not QPixmap.
QImage DecodeScaled(QByteArray encoded, QSize size)
{
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    PictureReader::NameFormat(reader, encoded);
    reader.setScaledSize(size); // JPEG decodes at a reduced scale, much faster than whole
    QImage image = reader.read();
    if (image.size() != size && !image.isNull()) // a decoder that ignores the size
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // In the format a pixmap of the screen keeps, converted here (on the decoding thread for a
    // prefetch), so that the paint adopts the pixels instead of converting a JPEG's RGB888.
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}
// The keyboard focus shows as a dotted gold ring inside the control.
void DrawFocusRing(QPainter &painter, QRect area)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xFF, 0xD7, 0x00), 2, Qt::DotLine));
    painter.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), area.height() / 5.0, area.height() / 5.0);
    painter.restore();
}
} // namespace

// Only one of m_source and m_encoded is in use at a time. The scaled copy has to go too, or at()
// would go on returning the old picture at an unchanged size.
void ScaledPicture::set(const QPixmap &picture)
{
    m_decoding = {};
    m_encoded.clear();
    m_source = picture;
    m_scaled = QPixmap();
}

bool ScaledPicture::setEncoded(const QByteArray &bytes)
{
    // A pack item is a view of the mapped pack: the same view again is the same picture,
    // known without reading it.
    const bool sameView = bytes.constData() == m_encoded.constData() && bytes.size() == m_encoded.size();
    if (!m_encoded.isEmpty() && (sameView || bytes == m_encoded))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the header is read here; the pixels wait for the first paint.
    QImageReader reader(&buffer);
    PictureReader::NameFormat(reader, bytes);
    m_encoded = reader.canRead() ? bytes : QByteArray();
    m_decoding = {}; // a decode still running for the old bytes is left to finish unseen
    m_source = QPixmap();
    m_scaled = QPixmap();
    return true;
}

namespace {
// The control's size in device pixels: on a screen scaled by 2 a picture is decoded and
// scaled to twice the control's size, and drawn at its ratio, not upscaled.
QSize DeviceSize(QSize size, qreal ratio)
{
    // Both at() and prefetch() round here, so their sizes compare equal: 101 x 33 at ratio 1.5 is
    // 152 x 50 in both.
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}
} // namespace

// The returned reference is to the cache itself, so its content changes with the next call for
// another size or the next new picture.
const QPixmap &ScaledPicture::at(QSize size, qreal ratio)
{
    const QSize device = DeviceSize(size, ratio);
    // The ratio is compared as well as the size: 100 x 50 at ratio 2 and 200 x 100 at ratio 1 both
    // need 200 x 100 pixels, but are drawn at different sizes.
    if ((m_scaled.size() == device && m_scaled.devicePixelRatio() == ratio) || size.isEmpty())
        return m_scaled;
    if (!m_encoded.isEmpty()) {
        const bool prefetched = m_decoding.isValid() && m_decodingSize == device;
        // result() waits if the worker is still decoding. A prefetch made for another size is of
        // no use, so the bytes are then decoded right here.
        QImage image = prefetched ? m_decoding.result() : DecodeScaled(m_encoded, device);
        // Dropped once used, so the decoded image is not held in memory beside the pixmap made
        // from it.
        m_decoding = {};
        m_scaled = QPixmap::fromImage(std::move(image));
    } else if (!m_source.isNull()) {
        m_scaled = m_source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_scaled.setDevicePixelRatio(ratio);
    return m_scaled;
}

void ScaledPicture::prefetch(QSize size, qreal ratio)
{
    const QSize device = DeviceSize(size, ratio);
    // Nothing is queued when there are no bytes, no area, a finished picture of this size, or a
    // decode for this size already under way.
    if (m_encoded.isEmpty() || size.isEmpty() || m_scaled.size() == device
        || (m_decoding.isValid() && m_decodingSize == device))
        return;
    // QPromise can only be moved, while the pool's function must be copyable, hence the shared
    // pointer. The task captures its own bytes and size and not this object, which may be changed
    // or destroyed while it runs.
    auto promise = std::make_shared<QPromise<QImage>>();
    m_decoding = promise->future();
    m_decodingSize = device;
    promise->start();
    QThreadPool::globalInstance()->start([promise, encoded = m_encoded, device] {
        promise->addResult(DecodeScaled(encoded, device));
        promise->finish();
    });
}

TImage::TImage(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
    InstallAccessibleWidgets();
}

void TImage::setPicture(const QPixmap &picture)
{
    m_picture.set(picture);
    update();
}

void TImage::setEncodedPicture(const QByteArray &bytes)
{
    if (m_picture.setEncoded(bytes))
        update();
}

void TImage::setFill(const QColor &fill, qreal radius)
{
    m_fill = fill;
    m_radius = radius;
    update();
}

// Tab reaches the picture only while it is clickable, and a mouse click does not move the keyboard
// focus to it.
void TImage::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void TImage::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_clickable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}


void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // For encoded pictures the first paint at a new size pays for the decoding here, unless
    // prefetchPicture() was called at that size.
    const QPixmap &picture = m_picture.at(size(), devicePixelRatioF());
    // An opaque control covers what is behind it, so nothing behind it is painted first:
    // where its picture leaves something uncovered, the control's window colour shows.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && (picture.isNull() || picture.hasAlphaChannel()))
        painter.fillRect(rect(), palette().window());
    if (!picture.isNull()) {
        painter.drawPixmap(0, 0, picture);
    } else if (m_fill.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
    if (hasFocus())
        DrawFocusRing(painter, rect());
}

void TImage::prefetchPicture()
{
    m_picture.prefetch(size(), devicePixelRatioF());
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    // A press only arms the click; the release decides. Pressing inside, dragging out and letting
    // go there emits nothing.
    m_pressed = m_clickable && event->button() == Qt::LeftButton;
    if (!m_clickable)
        QWidget::mousePressEvent(event); // non-clickable pictures are drag surfaces
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    // Disarmed before the signal, so a slot that starts further event handling does not find the
    // old press still pending.
    m_pressed = false;
    if (click)
        emit clicked();
}

TImageButton::TImageButton(QWidget *parent, const QString &name)
    : QAbstractButton(parent)
{
    setObjectName(name);
    InstallAccessibleWidgets();
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab only: a click leaves the keyboard focus where it was, so Enter keeps
    // its meaning on the screen (log in, open the chat) after a mouse click.
    setFocusPolicy(Qt::TabFocus);
}

void TImageButton::keyPressEvent(QKeyEvent *event)
{
    // Enter, like Space, presses the focused button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // animateClick() shows the button pressed for a moment before it clicks. The key is
        // accepted even when disabled, so it does not go on to the parent.
        if (isEnabled())
            animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TImageButton::setPicture(const QPixmap &picture)
{
    m_picture.set(picture);
    update();
}

void TImageButton::setEncodedPicture(const QByteArray &bytes)
{
    if (m_picture.setEncoded(bytes))
        update();
}

void TImageButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void TImageButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

// Layers go from back to front: picture, plate or hover highlight, then the tint for a picture,
// the caption and the focus ring. The first of the three backgrounds that applies wins.
void TImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    if (!m_picture.isNull()) {
        painter.drawPixmap(0, 0, m_picture.at(size(), devicePixelRatioF()));
    } else if (m_plate.isValid()) {
        const QColor base = isDown() ? m_plate.darker(130) : (m_hover ? m_plate.lighter(125) : m_plate);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, base.lighter(135));
        gradient.setColorAt(1, base.darker(125));
        painter.setPen(QPen(base.lighter(170), 1));
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 4.0, height() / 4.0);
    } else if (!text().isEmpty() && (m_hover || isDown())) {
        // Link-like captions light up under the mouse.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isDown() ? 40 : 24));
        painter.drawRoundedRect(rect(), height() / 4.0, height() / 4.0);
    }
    if (isEnabled() && (m_hover || isDown()) && !m_picture.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(rect(), isDown() ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 40));
        // Put back so that the caption below is blended normally.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!text().isEmpty()) {
        // The caption keeps its size unless the button is too small for it.
        QFont captionFont = font();
        const QFontMetricsF metrics(captionFont);
        // Takes the tighter of width and height. For a 100 pixel wide button and a 184 pixel
        // caption, 92 / 184 gives 0.5, so a 20 pixel font drops to 10 if the height allows more.
        // The floors of 1.0 prevent division by zero.
        const double fit = std::min((width() * 0.92) / std::max(1.0, metrics.horizontalAdvance(text())),
                                    (height() * 0.95) / std::max(1.0, metrics.height()));
        // pixelSize() is -1 for a font sized in points, which is therefore left as it is.
        if (fit < 1.0 && captionFont.pixelSize() > 0)
            captionFont.setPixelSize(std::max(1, int(captionFont.pixelSize() * fit)));
        painter.setFont(captionFont);
        // A dark copy one pixel down and right, drawn first so that the caption lies over its own
        // shadow.
        painter.setPen(QColor(0, 0, 0, 150));
        painter.drawText(rect().translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(m_textColor);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    if (hasFocus())
        DrawFocusRing(painter, rect());
}

TProgressBar::TProgressBar(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
    InstallAccessibleWidgets();
}

void TProgressBar::setValue(float value)
{
    const float previous = m_value;
    m_value = std::clamp(value, 0.0f, m_max);
    update();
    if (m_value != previous && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, double(m_value));
        QAccessible::updateAccessibility(&event);
    }
}

void TProgressBar::setMax(float maximum)
{
    m_max = std::max(0.0f, maximum);
    m_value = std::min(m_value, m_max);
    update();
}

void TProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(QColor(120, 170, 255, 90), 1));
    painter.setBrush(QColor(8, 14, 30, 200));
    painter.drawRoundedRect(track, radius, radius);
    // Also keeps a zero maximum out of the division below.
    if (m_max <= 0 || m_value <= 0)
        return;
    QRectF fill = track.adjusted(2, 2, -2, -2);
    // A 200 pixel wide bar has a 198 pixel track and 194 pixels to fill; 25 of 100 fills 48.5.
    fill.setWidth(fill.width() * double(m_value) / double(m_max));
    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, QColor(110, 200, 255));
    gradient.setColorAt(1, QColor(20, 90, 200));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(fill, fill.height() / 2, fill.height() / 2);
}

// Call it after the layout has placed the widget. It only grows: an 80 pixel cell with a 120 pixel
// hint gains about 20 on each side, and a larger cell keeps its size.
void WidenToText(QWidget *widget)
{
    const QRect cell = widget->geometry();
    const QSize wanted(std::max(cell.width(), widget->sizeHint().width()),
                       std::max(cell.height(), widget->sizeHint().height()));
    QRect widened(QPoint(0, 0), wanted);
    widened.moveCenter(cell.center());
    widget->setGeometry(widened);
}
