#pragma once
// The pass model of a scrolling stop name: where the strip's left edge stands after each 1 ms pass,
// and when the pause between two passes through the frame falls. Pure; the sign drives it from a
// display-rate timer with the milliseconds that have elapsed.
//
// A pass moves the strip left by scrollSpeed div 200 and then by scrollSpeed / 200 (real division), so every
// pass but the first after start() moves by (scrollSpeed div 200) + scrollSpeed / 200 pixels. The position is
// a double; the strip stands on the whole pixel nearest to it (taken through single precision). When the
// strip has completely left the frame it returns to the frame's right edge and the next pass comes only after
// the pause of startWait milliseconds (read when the pause begins).

#include <QtGlobal>

class SignScroll {
public:
    // Begins a scroll of a strip stripWidth wide through a frame frameWidth wide: the first pass
    // starts from the frame's right edge.
    void start(qint32 frameWidth, qint32 stripWidth);
    // Ends the scroll; the strip stands at left edge 0.
    void stop();
    bool running() const { return m_running; }

    // One pass now (whatever time is owed). Returns the time it takes before the next pass: 1 ms, or
    // the pause (startWait, a negative value counting as 0) when this pass took the strip out.
    qint64 pass(qint16 speed, qint32 startWait);
    // Lets ms milliseconds elapse: runs every pass due by then (the one due at the end too).
    // Returns the number of passes run.
    qint64 advance(qint64 ms, qint16 speed, qint32 startWait);

    // Milliseconds from now until the first pass that moves the strip (0 when one is due now),
    // or limit when none does before then.
    qint64 msUntilMove(qint16 speed, qint32 startWait, qint64 limit) const;

    qint32 left() const { return m_left; }
    double pos() const { return m_pos; }
    // Milliseconds still to elapse before the next pass.
    qint64 owedMs() const { return m_owed; }
    bool pausing() const { return m_pausing; }

private:
    qint32 m_frameWidth = 0;
    qint32 m_stripWidth = 0;
    double m_pos = 0;
    qint32 m_left = 0;
    qint64 m_owed = 0;
    bool m_running = false;
    bool m_pausing = false;
};
