// The two parts every screen of the window is made of: a content panel (the theme's translucent
// night fill with rounded corners) and a text laid over a picture or a panel.
#pragma once

#include <QString>

class QLabel;
class QWidget;
class TImage;

TImage *MakeContentPanel(QWidget *parent, const QString &name);
// In colour (a style sheet colour), on no background; clicks pass to what lies under it.
QLabel *MakeOverlayText(QWidget *parent, const QString &name, const QString &colour);
