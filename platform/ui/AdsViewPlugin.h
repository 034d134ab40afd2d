// The advertisement web view lives in a plugin of its own (adsview/), loaded when the first
// advertisement shows: the launcher itself never loads the web engine at start, which keeps
// the start-up free of the engine's libraries and of an OpenGL context.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QtPlugin>

class QUrl;
class QWidget;

class AdsViewFactory {
public:
    // True when a certificate chain (leaf first) the engine does not know is to be accepted
    // for the host: the engine has its own TLS stack, the program decides what it trusts.
    using CertificateCheck = bool (*)(const QList<QSslCertificate> &chain, const QString &hostName);

    virtual ~AdsViewFactory() = default;
    // A web view filling `column`: a private profile that keeps nothing on disk, no focus.
    virtual QWidget *createView(QWidget *column, CertificateCheck check) = 0;
    // Loads a page into a view made by createView.
    virtual void showPage(QWidget *view, const QUrl &url) = 0;
};

#define QuorvelAdsViewFactory_iid "org.quorvel.AdsViewFactory/1"
Q_DECLARE_INTERFACE(AdsViewFactory, QuorvelAdsViewFactory_iid)
