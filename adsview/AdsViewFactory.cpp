// The plugin with the advertisement web view (see platform/AdsViewPlugin.h).
#include "platform/AdsViewPlugin.h"

#include <QObject>
#include <QQuickWindow>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

class QuorvelAdsViewFactory : public QObject, public AdsViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuorvelAdsViewFactory_iid)
    Q_INTERFACES(AdsViewFactory)
public:
    QWidget *createView(QWidget *column, CertificateCheck check) override
    {
        // The launcher has no shared OpenGL context (it is loaded late, on purpose): the
        // engine composes in software, and so does the view's scene, which keeps the main
        // window a plain raster window.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

        auto *profile = new QWebEngineProfile(column); // off the record: nothing kept on disk
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        auto *view = new QWebEngineView(column);
        view->setObjectName(QStringLiteral("ADSBrowser"));
        auto *page = new QWebEnginePage(profile, view);
        page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        QObject::connect(page, &QWebEnginePage::certificateError, page, [check](QWebEngineCertificateError error) {
            if (check && check(error.certificateChain(), error.url().host()))
                error.acceptCertificate();
            else
                error.rejectCertificate();
        });
        view->setPage(page);
        view->setFocusPolicy(Qt::NoFocus);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        return view;
    }

    void showPage(QWidget *view, const QUrl &url) override
    {
        if (auto *webView = qobject_cast<QWebEngineView *>(view))
            webView->setUrl(url);
    }
};

#include "AdsViewFactory.moc"
