// The launcher's picture controls: everything visible is a pack picture stretched over the
// control, with text drawn on top where a control has a caption.
#pragma once

#include <QAbstractButton>
#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// Caches the picture scaled to the control, so a repaint is a plain copy.
class ScaledPicture {
public:
    void set(const QPixmap &picture);
    // A PNG or JPEG file's bytes, decoded straight to the control's size at the first paint:
    // pictures of screens not shown yet cost nothing at start. Bytes no decoder reads are
    // an empty picture.
    // The same bytes again keep the decoded picture; returns whether the picture changed.
    bool setEncoded(const QByteArray &bytes);
    bool isNull() const { return m_source.isNull() && m_encoded.isEmpty(); }
    // The picture for a control of `size` on a screen of device pixel `ratio`: scaled to the
    // device pixels and carrying that ratio, so it is drawn crisp at the control's size.
    const QPixmap &at(QSize size, qreal ratio = 1.0);
    // Starts decoding the encoded picture for `size` and `ratio` on a worker thread, so that
    // the first paint at that size finds it decoded (or waits less for it).
    void prefetch(QSize size, qreal ratio = 1.0);

private:
    QByteArray m_encoded;
    QPixmap m_source;
    QPixmap m_scaled;
    QFuture<QImage> m_decoding;
    QSize m_decodingSize;
};

// A picture (or an empty area) that may carry children; a panel, a background, a frame.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr, const QString &name = {});
    void setPicture(const QPixmap &picture);
    void setEncodedPicture(const QByteArray &bytes); // see ScaledPicture::setEncoded
    bool hasPicture() const { return !m_picture.isNull(); }
    // Starts decoding the picture at the control's present size off the UI thread.
    void prefetchPicture();
    // A dark translucent fill drawn when there is no picture (content panels).
    void setFill(const QColor &fill, qreal radius);
    // Clicks: a press and a release inside, or Enter when reached with Tab.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // A screen's title drawn in a picture: read as a heading (by its accessible name).
    void setHeading(bool heading) { m_heading = heading; }
    bool isHeading() const { return m_heading; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override; // a clickable picture: Enter or Space clicks

private:
    ScaledPicture m_picture;
    QColor m_fill;
    qreal m_radius = 0;
    bool m_clickable = false;
    bool m_heading = false;
    bool m_pressed = false;
};

// A button drawn by its picture: brighter under the mouse, darker when pressed, greyed when
// disabled. An optional caption is drawn centred over it.
class TImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TImageButton(QWidget *parent = nullptr, const QString &name = {});
    void setPicture(const QPixmap &picture);
    void setEncodedPicture(const QByteArray &bytes); // see ScaledPicture::setEncoded
    bool hasPicture() const { return !m_picture.isNull(); }
    void setTextColor(const QColor &color) { m_textColor = color; update(); }
    // A captioned button without a picture is drawn on a rounded plate of this colour.
    void setPlate(const QColor &color) { m_plate = color; update(); }
    QSize sizeHint() const override { return {64, 24}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    ScaledPicture m_picture;
    QColor m_textColor = Qt::white;
    QColor m_plate;
    bool m_hover = false;
};

// The download bar's progress: a float value and maximum, drawn as a glowing bar.
class TProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget *parent = nullptr, const QString &name = {});
    void setValue(float value);
    void setMax(float maximum);
    float value() const { return m_value; }
    float max() const { return m_max; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    float m_value = 0;
    float m_max = 100;
};

// The look of the launcher's check boxes (argument: the text colour).
inline constexpr const char *CheckBoxStyle =
    "QCheckBox { color: %1; background: transparent; spacing: 0.4em; }"
    "QCheckBox::indicator { width: 0.8em; height: 0.8em; border: 1px solid #8fb6ff; border-radius: 3px;"
    " background: rgba(0, 0, 0, 130); }"
    "QCheckBox::indicator:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7cc4ff,"
    " stop:1 #2a6cd6); }"
    "QCheckBox::indicator:disabled { border-color: #555; }";

// A control sized by the layout whose text needs more room: widened to its text, same centre.
void WidenToText(QWidget *widget);
