// What screen readers are told of the launcher's own widget classes: the main window is a
// frame, a picture is a graphic, a heading or a panel (and nothing at all when it is only
// decoration), a clickable picture a button, the download bar's bar a progress bar with its
// value. Qt's own classes keep Qt's interfaces.
#pragma once

#include <QLabel>

// Makes the interfaces known to Qt's accessibility; the launcher's widgets call it when the
// first of them is made, so that every window has it before it is read.
void InstallAccessibleWidgets();

// The advertisement's web view read as one picture by its accessible name, without the web
// engine's own tree (whose document says it is focused whatever holds the keyboard). Called
// once the view is made: the engine puts its interfaces in place when its first view is made,
// ahead of the launcher's.
void ReadAsOnePicture(QWidget *webView);

// A label whose text a screen reader may be told to pass over: a shadow drawn under a copy of
// the same text, or a text that its window's name already says.
class TReadableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setReadAloud(bool read) { m_readAloud = read; }
    bool readAloud() const { return m_readAloud; }

private:
    bool m_readAloud = true;
};
