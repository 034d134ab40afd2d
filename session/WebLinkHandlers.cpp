// Links to the service's web site, the advertisement column and the news pictures.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"
#include "platform/TlsTrust.h"
#include "session/Rotation.h"
#include "session/WebLinks.h"

#include <QDesktopServices>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
void OpenLink(WebLink link)
{
    QDesktopServices::openUrl(WebLinkUrl(link, ServiceConstants::ServiceOrigin()));
}

// The web engine has its own TLS stack: it accepts a certificate it does not know only when
// the chain verifies against the trust of the program's own clients.
void AcceptProgramTrust(QWebEngineCertificateError error)
{
    if (TlsTrust::ChainVerifiesWithProgramTrust(error.certificateChain(), error.url().host()))
        error.acceptCertificate();
    else
        error.rejectCertificate();
}

// owner must outlive the column: the profile is released after the page that uses it.
QWebEngineView *CreateAdsBrowser(QWidget *column, QObject *owner)
{
    // Off the record: nothing of the pages is kept on disk.
    auto *profile = new QWebEngineProfile(owner);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    auto *view = new QWebEngineView(column);
    view->setObjectName(QStringLiteral("ADSBrowser"));
    auto *page = new QWebEnginePage(profile, view);
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    QObject::connect(page, &QWebEnginePage::certificateError, page, &AcceptProgramTrust);
    view->setPage(page);
    view->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}
} // namespace

void TMainForm::BtnForgotPassClick()
{
    PlayClickSound();
    OpenLink(WebLink::ForgotPassword);
}

void TMainForm::BtnRegisterClick()
{
    PlayClickSound();
    OpenLink(WebLink::Register);
}

void TMainForm::WebQuorvelClick()
{
    PlayClickSound();
    OpenLink(WebLink::HomePage);
}

void TMainForm::BtnDonateClick()
{
    PlayClickSound();
    OpenLink(WebLink::Donate);
}

void TMainForm::BtnInviteClick()
{
    PlayClickSound();
    const std::optional<QUrl> invite = InviteUrl(ServiceConstants::ServiceOrigin(), LoggedIn, SessionEMail);
    if (!invite) {
        PlayErrorSound();
        ConsoleWriteLine(QString(MustLogInFirstText));
        return;
    }
    QDesktopServices::openUrl(*invite);
}

void TMainForm::ShowAdPage()
{
    // The web engine is heavy (150-400 MB): it is created when the first advertisement shows.
    if (!ADSBrowser)
        ADSBrowser = CreateAdsBrowser(ADS, this);
    ADSBrowser->setUrl(AdPageUrl(ServiceConstants::ServiceOrigin(), AdIndex));
}

void TMainForm::ADSTimerTimer()
{
    AdIndex = NextAdIndex(AdIndex, Status.AdCount);
    ShowAdPage();
}

void TMainForm::NewsTimerTimer()
{
    NewsIndex = NextNewsIndex(NewsIndex, Status.NewsCount);
    // An index beyond the pack's pictures keeps the picture shown.
    if (const std::optional<QString> name = NewsPictureName(NewsIndex))
        News->setPicture(LoadPicture(*name));
}
