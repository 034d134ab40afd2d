#include "session/ui/NewsPanel.h"

#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"
#include "window/WindowLayout.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {
// The release notes on the paper of the news panel.
// Translated in the context the translation files keep it in.
const char *ReleaseNotes = QT_TRANSLATE_NOOP("TMainForm",
    "Quorvel Launcher release notes\n\n"
    "- Your games in one place: browse the shop, install with one click, play and update.\n"
    "- Downloads run in the background with live speed and time left.\n"
    "- Chat with everyone online: press Enter to talk, type /? for the commands.\n"
    "- Sign in once and tick \"Save E-mail & Password\" to be signed in automatically.\n"
    "- The launcher keeps itself up to date.\n\n"
    "Thank you for playing!");
} // namespace

TNewsPanel::TNewsPanel(QWidget *window, ViewHost &host)
    : QObject(window)
    , m_host(host)
{
    PanelNews = MakeContentPanel(window, QStringLiteral("PanelNews"));
    NewsText1 = new TImage(PanelNews, QStringLiteral("NewsText1"));
    NewsPaperBckg = new TImage(PanelNews, QStringLiteral("NewsPaperBckg"));
    NewsMemo = new QPlainTextEdit(PanelNews);
    NewsMemo->setObjectName(QStringLiteral("NewsMemo"));
    NewsMemo->setReadOnly(true);
    NewsMemo->setFocusPolicy(Qt::NoFocus);
    NewsMemo->setAttribute(Qt::WA_TransparentForMouseEvents);
    NewsMemo->setFrameShape(QFrame::NoFrame);
    NewsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NewsMemo->setWordWrapMode(QTextOption::WordWrap);
    NewsMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #8A2BE2; }"));
    NewsMemo->setPlainText(QCoreApplication::translate("TMainForm", ReleaseNotes));
}

void TNewsPanel::Layout(const MainWindowGeometry &g)
{
    Place(PanelNews, g.contentPanel);
    Place(NewsText1, g.newsText1);
    Place(NewsPaperBckg, g.newsPaperBckg);
    Place(NewsMemo, g.newsMemo);
    NewsMemo->document()->setDocumentMargin(int(g.newsMemoPadding));
}

void TNewsPanel::LoadPictures()
{
    NewsText1->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnNews")));
    NewsPaperBckg->setEncodedPicture(m_host.PackItem(QStringLiteral("Paper")));
}
