// The status bar's title, whose colour the pulse changes ten times a second. It draws its text
// from a prepared layout in the colour it was given: a step is one plain repaint, without the
// palette change, style sheet and text shaping a styled label would go through.
#pragma once

#include <QColor>
#include <QLabel>
#include <QStaticText>

class TPulsingTitle : public QLabel {
public:
    explicit TPulsingTitle(QWidget *parent, const QString &name);

    QColor textColour() const { return m_colour; }
    void setTextColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour = Qt::white;
    QStaticText m_layout;
    QString m_layoutText;
    QFont m_layoutFont;
};
