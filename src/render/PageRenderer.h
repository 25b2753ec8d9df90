// Pages built by script, read as a browser shows them: the page is loaded in the web engine with the
// login browser's profile and cookies, and its rendered document is taken once the page has loaded
// and settled (no new picture for a quiet time, within an upper bound). The engine lives on the
// thread that made the renderer (the user-interface thread); any thread may ask for a page.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class PageRenderer : public QObject {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds quiet{1200};   // no new picture for this long: settled
        std::chrono::milliseconds poll{200};     // how often the document is looked at
        std::chrono::milliseconds longest{25000}; // the whole wait, load included
    };

    // Beyond the longest wait, how long the engine may take to hand over the document before the
    // waiting side gives up on it.
    static constexpr std::chrono::milliseconds kAnswerGrace{3000};

    explicit PageRenderer(QObject* parent = nullptr);
    ~PageRenderer() override;

    void SetTiming(const Timing& timing) { m_timing = timing; }

    // The rendered document of the address. Blocks the calling thread (on the renderer's own thread
    // it runs the event loop meanwhile); stopped() is asked while it waits and ends the wait. False
    // when the page did not load, gave nothing, or the wait was stopped.
    bool Render(const QString& address, QString& html, const std::function<bool()>& stopped);

    struct Job;

private:
    void Start(const std::shared_ptr<Job>& job);

    Timing m_timing;
};

// The engine uses the proxy the program's fetches use: http_proxy of the environment, when set.
void UseEnvironmentProxy();
