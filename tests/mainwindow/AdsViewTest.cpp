// The advertisement view from its plugin beside the program: it shows a page of the service
// over HTTPS when the server's certificate verifies against the program's trust, and refuses
// the page otherwise.
#include "platform/TlsTrust.h"
#include "platform/ui/AdsView.h"
#include "tests/support/ScriptedHttpsPeer.h"

#include <QSignalSpy>
#include <QtTest>
#include <QUrl>
#include <QWidget>

class AdsViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pageLoadsOnlyWithTheProgramTrust_data();
    void pageLoadsOnlyWithTheProgramTrust();
};

void AdsViewTest::initTestCase()
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine refuses its sandbox as root
}

void AdsViewTest::pageLoadsOnlyWithTheProgramTrust_data()
{
    QTest::addColumn<bool>("trustTheAuthority"); // QUORVEL_CA_FILE names the peer's authority
    QTest::newRow("authority of the program trust") << true;
    QTest::newRow("unknown authority") << false;
}

void AdsViewTest::pageLoadsOnlyWithTheProgramTrust()
{
    QFETCH(bool, trustTheAuthority);
    ScriptedHttpsPeer peer;
    QVERIFY(peer.isListening());
    peer.setReply("/ads/ad1.html", ScriptedReply::Text("advertisement one"));
    if (trustTheAuthority)
        qputenv(TlsTrust::ExtraCaFileVariable, peer.authorityFile().toLocal8Bit());
    else
        qunsetenv(TlsTrust::ExtraCaFileVariable);
    QVERIFY(TlsTrust::InstallProgramTrust().problem.isEmpty());

    QWidget column;
    column.resize(240, 480);
    QWidget *view = CreateAdsView(&column);
    QVERIFY(view); // the plugin was found beside the test program
    QCOMPARE(view->parentWidget(), &column);
    QCOMPARE(view->objectName(), QStringLiteral("ADSBrowser"));
    QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    column.show();

    QSignalSpy finished(view, SIGNAL(loadFinished(bool)));
    ShowAdPage(view, QUrl(peer.origin() + QStringLiteral("/ads/ad1.html")));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 60000);
    QCOMPARE(finished.first().first().toBool(), trustTheAuthority);
    QCOMPARE(peer.requestsTo("/ads/ad1.html").isEmpty(), !trustTheAuthority);
}

QTEST_MAIN(AdsViewTest)
#include "AdsViewTest.moc"
