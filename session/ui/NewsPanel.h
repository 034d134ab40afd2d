// The news screen: its title and the launcher's release notes on a sheet of paper.
#pragma once

#include <QObject>

class QPlainTextEdit;
class QWidget;
class TImage;
class ViewHost;
struct MainWindowGeometry;

class TNewsPanel : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far.
    TNewsPanel(QWidget *window, ViewHost &host);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();

    TImage *PanelNews = nullptr, *NewsText1 = nullptr, *NewsPaperBckg = nullptr;
    QPlainTextEdit *NewsMemo = nullptr;

private:
    ViewHost &m_host;
};
