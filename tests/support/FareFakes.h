/*
 * Plays the fare board, console, ticket and announcement ports for a test. Commands become text
 * lines in the CallLog passed to each constructor, while queries answer from public fields and
 * leave no line. Order across ports shows only when the fakes are given the same log. Details the
 * text leaves out are kept beside it, such as the full arguments of a ticket draw.
 */
#pragma once
// Recording fakes of everything route setting and showRow act on. Every call lands in one log
// in call order, so a test can check both what happened and when.

#include "fare/FarePorts.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeWait.h"
#include "tests/support/FixedClock.h"
#include "tests/support/SoundFakes.h"

#include <QStringList>
#include <functional>
#include <map>
#include <stdexcept>

class FakeFareBoard : public IFareBoard {
public:
    explicit FakeFareBoard(CallLog& log)
        : m_log(log)
    {
    }
    void setFareValue(int slot, const QVariant& value) override
    {
        // Keeps just the latest value for a slot; earlier ones remain only as log lines.
        values[slot] = value;
        m_log.add(QStringLiteral("fare window %1 = %2").arg(slot).arg(value.toString()));
    }
    void resetFareWindow(int slot, bool allOn) override
    {
        // Throws before logging, so a failed reset leaves no line.
        if (throwOnReset) throw std::runtime_error("lamp test failed");
        m_log.add(QStringLiteral("reset window %1 lit %2").arg(slot).arg(allOn ? 1 : 0));
    }
    qint16 prefixMode() const override { return mode; }
    void setPrefixMode(qint16 m) override
    {
        mode = m;
        m_log.add(QStringLiteral("prefix %1").arg(m));
    }
    void setStopName(const QString& name) override
    {
        // Records the mode in force at this moment: after setPrefixMode(2), name A logs "stop name
        // A (prefix 2)".
        m_log.add(QStringLiteral("stop name %1 (prefix %2)").arg(name).arg(mode));
        // Runs after the line is added, so whatever the hook logs comes later.
        if (onStopName) onStopName();
    }

    std::map<int, QVariant> values;
    qint16 mode = 0;
    bool throwOnReset = false;
    std::function<void()> onStopName;

private:
    // Held by reference: the log must outlive the fake.
    CallLog& m_log;
};

class FakeConsolePort : public IConsolePort {
public:
    explicit FakeConsolePort(CallLog& log)
        : m_log(log)
    {
    }
    void enableSteppingControls() override { m_log.add(QStringLiteral("enable stepping")); }
    bool lateNight() const override { return late; }
    qint16 companyIndex() const override { return company; }
    bool late = false;
    qint16 company = -1;

private:
    CallLog& m_log;
};

// drawTicket fills this by position, so field order must match its braces; swapping two QByteArray
// fields would still compile.
struct TicketCall {
    QString plugin;
    QByteArray stopName, date, time;
    qint32 route;
    qint16 ticketNumber, pos, corp;
};

class FakeTicket : public ITicketPort {
public:
    explicit FakeTicket(CallLog& log)
        : m_log(log)
    {
    }
    void clearPreview() override { m_log.add(QStringLiteral("ticket clear")); }
    void drawTicket(const QString& p, const QByteArray& c, const QByteArray& d, const QByteArray& t, qint32 k,
        qint16 s, qint16 pos, qint16 corp) override
    {
        calls.push_back({p, c, d, t, k, s, pos, corp});
        m_log.add(QStringLiteral("ticket draw"));
    }
    void refreshPreview() override { m_log.add(QStringLiteral("ticket refresh")); }
    std::vector<TicketCall> calls;

private:
    CallLog& m_log;
};

class FakeAnnouncements : public IAnnouncementLoader {
public:
    explicit FakeAnnouncements(CallLog& log)
        : m_log(log)
    {
    }
    void loadAnnouncements(const QString& folder, const QString& route) override
    {
        // One two-argument call fills both places at once, so a "%2" inside folder stays as it is.
        m_log.add(QStringLiteral("announcements %1|%2").arg(folder, route));
    }

private:
    CallLog& m_log;
};
