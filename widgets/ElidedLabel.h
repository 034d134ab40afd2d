// A one-line label that draws its text cut short with "..." when it does not fit its width.
// text() stays the whole text; only the drawing is shortened, so neighbours never overlap.
#pragma once

#include <QLabel>

class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
