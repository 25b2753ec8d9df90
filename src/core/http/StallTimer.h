// When a transfer has waited too long. Connecting, sending the request and waiting for the headers
// each get the step time-out of their own; after the headers, each piece of the body may take the
// read time-out.
#pragma once

#include <chrono>
#include <cstdint>

class StallTimer {
public:
    using Clock = std::chrono::steady_clock;

    StallTimer(uint32_t stepMs, uint32_t readMs, Clock::time_point start)
        : m_stepMs(stepMs), m_readMs(readMs), m_since(start) {}

    // The connection is made and the request starts to go out: the sending step begins.
    void Connected(Clock::time_point now) {
        if (m_connected)
            return;
        m_connected = true;
        m_since = now;
    }
    // A piece of the request body went out; after the last one the wait for the headers begins.
    void Sent(Clock::time_point now) { m_since = now; }
    void HeadersDone(Clock::time_point now) {
        m_headersDone = true;
        m_since = now;
    }
    void BodyPiece(Clock::time_point now) { m_since = now; }

    bool Expired(Clock::time_point now) const {
        const uint32_t limit = m_headersDone ? m_readMs : m_stepMs;
        return now - m_since > std::chrono::milliseconds(limit);
    }
    bool HeadersDone() const { return m_headersDone; }

private:
    uint32_t m_stepMs;
    uint32_t m_readMs;
    Clock::time_point m_since;
    bool m_connected = false;
    bool m_headersDone = false;
};
