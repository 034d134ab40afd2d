#include "session/ui/SocialPanel.h"

#include "catalog/ServiceConstants.h"
#include "platform/QrCode.h"
#include "session/SessionState.h"
#include "session/SessionTexts.h"
#include "session/ui/WebLinkOpener.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/QrCodePicture.h"
#include "widgets/ViewHost.h"
#include "window/WindowLayout.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {
// Fine enough that scaling the code down to its control keeps its edges sharp.
constexpr int QrPixelsPerModule = 12;
} // namespace

TSocialPanel::TSocialPanel(QWidget *window, ViewHost &host, const SessionState &state)
    : QObject(window)
    , m_host(host)
    , m_state(state)
{
    PanelSocial = MakeContentPanel(window, QStringLiteral("PanelSocial"));
    SocialText1 = new TImage(PanelSocial, QStringLiteral("SocialText1"));
    WebQuorvel = new TImage(PanelSocial, QStringLiteral("WebQuorvel"));
    WebQuorvel->setClickable(true);
    WebQuorvel->setToolTip(QCoreApplication::translate("TMainForm", "Visit our web site"));
    QRCode = new TImage(PanelSocial, QStringLiteral("QRCode"));
    QRCode->setClickable(true);
    QRCode->setToolTip(QCoreApplication::translate("TMainForm", "Visit our web site"));
    BtnInvite = new TImageButton(PanelSocial, QStringLiteral("BtnInvite"));
    BtnInvite->setText(QCoreApplication::translate("TMainForm", "Invite a friend"));
    BtnInvite->setTextColor(QColor(0x98, 0xFB, 0x98));
    connect(WebQuorvel, &TImage::clicked, this, &TSocialPanel::WebQuorvelClick);
    connect(QRCode, &TImage::clicked, this, &TSocialPanel::WebQuorvelClick);
    connect(BtnInvite, &QAbstractButton::clicked, this, &TSocialPanel::BtnInviteClick);
}

void TSocialPanel::Layout(const MainWindowGeometry &g)
{
    Place(PanelSocial, g.contentPanel);
    Place(SocialText1, g.socialText1);
    Place(WebQuorvel, g.webQuorvel);
    Place(QRCode, g.qrCode);
    Place(BtnInvite, g.btnInvite);
}

void TSocialPanel::LoadPictures()
{
    SocialText1->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnSocial")));
    WebQuorvel->setEncodedPicture(m_host.PackItem(QStringLiteral("WebQuorvel")));
}

void TSocialPanel::ShowQrCode()
{
    if (!QRCode->hasPicture())
        QRCode->setPicture(QPixmap::fromImage(
            QrCodePicture(EncodeQr(ServiceConstants::ServiceOrigin().toUtf8()), QrPixelsPerModule)));
}

void TSocialPanel::WebQuorvelClick()
{
    m_host.PlayClickSound();
    OpenWebLink(WebLink::HomePage);
}

void TSocialPanel::BtnInviteClick()
{
    m_host.PlayClickSound();
    const std::optional<QUrl> invite =
        InviteUrl(ServiceConstants::ServiceOrigin(), m_state.LoggedIn, m_state.SessionEMail);
    if (!invite) {
        m_host.PlayErrorSound();
        emit consoleLine(QString(MustLogInFirstText));
        return;
    }
    QDesktopServices::openUrl(*invite);
}
