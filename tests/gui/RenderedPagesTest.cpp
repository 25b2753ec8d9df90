// Pages built by script, read through the browser engine: the plain fetch finds nothing, the
// rendered page finds every picture, a stop ends the wait, and the login cookies go with the page.
#include "CMyGridCtrl.h"
#include "CVantrelDlg.h"
#include "MarketSim.h"
#include "PageRenderer.h"
#include "ScriptedServer.h"
#include "TestWindow.h"
#include "WebEngineTestMain.h"
#include "WindowInput.h"
#include "http/CookieJar.h"
#include "http/URLSource2.h"
#include "market/ItemReaders.h"
#include "session/ControlIds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

namespace {

// The later kinds of page, as the command line's end-to-end test serves them.
sim::Catalogue LaterPagesCatalogue() {
    sim::Catalogue catalogue;
    QString error;
    LoadCatalogue(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../e2e/later_pages.json"), catalogue, &error);
    return catalogue;
}

QString PlainPage(const QString& address) {
    ST_HTTPREQUEST request(address, QString(), 20000);
    ST_HTTPRESPONSE response;
    QString page;
    if (FetchUrl(request, response, 0))
        DecodeBody(response, page, DECODE_GUNZIP);
    return page;
}

} // namespace

class RenderedPagesTest : public QObject {
    Q_OBJECT

    // One marketplace for the whole run: the engine takes its proxy once (loopback addresses of the
    // other tests' servers bypass it).
    std::unique_ptr<sim::MarketSim> m_market;

    // A window in the folder whose messages are answered OK and kept, saving below "out/".
    static std::unique_ptr<CVantrelDlg> StartWindow(const QTemporaryDir& dir, QStringList& messages) {
        auto window = StartTestWindow(dir.path(), [&messages](const QString& text) {
            messages << text;
            return MessageAnswer::Ok;
        });
        window->SetControlText(ctl::SavePathBox, dir.path() + QStringLiteral("/out/"));
        return window;
    }

private slots:
    void initTestCase() {
        m_market = std::make_unique<sim::MarketSim>(LaterPagesCatalogue());
        QVERIFY(m_market->Start());
        QVERIFY(!m_market->caFile().isEmpty());
        qputenv("http_proxy", m_market->address().toUtf8());
        qputenv("https_proxy", m_market->address().toUtf8());
        SetHttpCaFile(m_market->caFile());
    }
    void cleanupTestCase() {
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        m_market.reset();
    }

    void aPageWhoseScriptNeverEndsEndsTheWait() {
        // The engine never answers while the script runs: the wait ends at its own limit.
        ScriptedServer server;
        server.on("/loop", ScriptedServer::Reply(200, "<html><body><script>for (;;) {}</script></body></html>",
                                                 "Content-Type: text/html\r\n"));
        PageRenderer renderer;
        renderer.SetTiming({std::chrono::milliseconds(300), std::chrono::milliseconds(100), std::chrono::milliseconds(1500)});
        QString html;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!renderer.Render(server.url("/loop"), html, [] { return false; }));
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    }

    void scriptBuiltItemPage() {
        const QString address = QStringLiteral("http://item.taobao.com/item.htm?id=95001");
        const QString plain = PlainPage(address);
        QVERIFY(plain.contains(QStringLiteral("脚本宝贝1")));
        ItemPage read;
        QVERIFY(!ReadLaterItemPage(plain, address, true, read)); // a plain fetch sees no picture
        PageRenderer renderer;
        QString html;
        QVERIFY(renderer.Render(address, html, [] { return false; }));
        QVERIFY(ReadLaterItemPage(html, address, true, read));
        QCOMPARE(read.mainPictures,
                 QStringList({"http://img.alicdn.com/imgextra/i1/95001/1.jpg", "http://img.alicdn.com/imgextra/i1/95001/2.jpg",
                              "http://img.alicdn.com/imgextra/i1/95001/3.jpg"}));
    }

    void stopEndsTheWait() {
        ScriptedServer server;
        // A page that never settles: a new picture every 100 ms.
        server.on("/busy", ScriptedServer::Reply(200,
                                                 "<html><body><script>var n=0;setInterval(function(){var i=document."
                                                 "createElement('img');i.src='/p'+(n++)+'.png';document.body.appendChild(i);},100);"
                                                 "</script></body></html>",
                                                 "Content-Type: text/html\r\n"));
        PageRenderer renderer;
        PageRenderer::Timing timing;
        timing.longest = std::chrono::milliseconds(60000);
        renderer.SetTiming(timing);
        // Asked from another thread, as the engine threads ask; the stop comes after a second.
        QElapsedTimer clock;
        clock.start();
        bool rendered = true;
        bool finished = false;
        std::thread asker([&] {
            QString html;
            rendered = renderer.Render(server.url("/busy"), html, [&] { return clock.elapsed() > 1000; });
            finished = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
        asker.join();
        QVERIFY(!rendered);
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    void loginCookiesGoWithThePage() {
        ScriptedServer server;
        server.on("/who", [](const ScriptedServer::Request& request) {
            return ScriptedServer::Reply(200, "<html><body><p id=\"who\">" + request.header("Cookie") + "</p></body></html>",
                                         "Content-Type: text/html\r\n");
        });
        AddCookieLine(QStringLiteral("127.0.0.1\tFALSE\t/\tFALSE\t0\tsigned_in\tyes-123"));
        PageRenderer renderer;
        QString html;
        QVERIFY(renderer.Render(server.url("/who"), html, [] { return false; }));
        QVERIFY2(html.contains(QStringLiteral("signed_in=yes-123")), qPrintable(html));
    }

    // Through the window: a shop list and item pages built by script are fetched rendered when the
    // plain fetch finds nothing, and their pictures land on disk.
    void windowDownloadsScriptBuiltPages() {
        QTemporaryDir dir;
        QStringList messages;
        const auto window = StartWindow(dir, messages);
        const QString out = dir.path() + QStringLiteral("/out/");
        window->SetControlText(ctl::AddressBox, QStringLiteral("http://script.taobao.com/"));
        input::Click(window->Control(ctl::GetAlbumsButton));
        QTRY_COMPARE_WITH_TIMEOUT(window->State().ListFetchState.load(), uint8_t(0), 90000);
        window->WaitForThreads();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        QCOMPARE(window->AlbumGrid()->rowCount(), 1 + 2);
        input::Click(window->Control(ctl::SelectAllBox));
        input::Click(window->Control(ctl::DownloadButton));
        QTRY_COMPARE_WITH_TIMEOUT(window->State().DownloadState.load(), uint8_t(0), 120000);
        window->WaitForThreads();
        QCOMPARE(messages, QStringList());
        QCOMPARE(QDir(out + QStringLiteral("脚本店/首页/脚本宝贝1")).entryList(QDir::Files, QDir::Name),
                 QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg"}));
        QCOMPARE(QDir(out + QStringLiteral("脚本店/首页/脚本宝贝2")).entryList(QDir::Files, QDir::Name),
                 QStringList({"pic.wmz", "主图_1.jpg", "主图_2.jpg"}));
    }

    // Through the window: a 2020 Tmall item and a 1688 offer of today, pasted as one address each
    // (a list of one album downloads at once).
    void windowDownloadsLaterPages() {
        QTemporaryDir dir;
        QStringList messages;
        const auto window = StartWindow(dir, messages);
        const QString out = dir.path() + QStringLiteral("/out/");
        const struct {
            QString address, folder;
            QStringList files;
        } cases[] = {
            {QStringLiteral("http://later.tmall.com/"), QStringLiteral("新旗舰店/首页/天猫新款"),
             {"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "描述_1.jpg"}},
            {QStringLiteral("http://detail.1688.com/offer/93001.html"), QStringLiteral("山东万特尔有限公司/今日新款 批发"),
             {"pic.wmz", "主图_1.jpg", "主图_2.jpg", "主图_3.jpg", "主图_4.jpg"}},
        };
        for (const auto& c : cases) {
            window->SetControlText(ctl::AddressBox, c.address);
            input::Click(window->Control(ctl::GetAlbumsButton));
            QTRY_COMPARE_WITH_TIMEOUT(window->State().ListFetchState.load(), uint8_t(0), 60000);
            QTRY_COMPARE_WITH_TIMEOUT(window->State().DownloadState.load(), uint8_t(0), 60000);
            window->WaitForThreads();
            QTRY_COMPARE_WITH_TIMEOUT(QDir(out + c.folder).entryList(QDir::Files, QDir::Name), c.files, 30000);
        }
        QCOMPARE(messages, QStringList());
    }
};

int main(int argc, char** argv) {
    return RunWebEngineTest<RenderedPagesTest>(argc, argv);
}
#include "RenderedPagesTest.moc"
