// A one-line label that draws its text cut short with "..." when it does not fit its width.
// text() stays the whole text; only the drawing is shortened, so neighbours never overlap.
#pragma once

#include <QLabel>

// A label whose text is cut short with an ellipsis where it does not fit; with word wrap on,
// it first takes as many lines as its height holds, and only the last one is cut short.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Whether the text is shown whole at the label's size.
    bool showsWholeText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
