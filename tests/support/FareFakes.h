#pragma once
// Recording fakes of everything route setting and showRow act on. Every call lands in one log
// in call order, so a test can check both what happened and when.

#include "Clock.h"
#include "FarePorts.h"
#include "SoundPorts.h"
#include "Wait.h"

#include <QStringList>
#include <functional>
#include <map>
#include <stdexcept>

struct CallLog {
    QStringList calls;
    void add(const QString& s) { calls.append(s); }
    int indexOf(const QString& s) const { return int(calls.indexOf(s)); }
    QStringList matching(const QString& prefix) const
    {
        QStringList out;
        for (const QString& c : calls) {
            if (c.startsWith(prefix)) out.append(c);
        }
        return out;
    }
};

class FakePanel : public IFareBoard {
public:
    explicit FakePanel(CallLog& log)
        : m_log(log)
    {
    }
    void setFareValue(int slot, const QVariant& value) override
    {
        values[slot] = value;
        m_log.add(QStringLiteral("degit %1 = %2").arg(slot).arg(value.toString()));
    }
    void resetFareWindow(int slot, bool allOn) override
    {
        if (throwOnReset) throw std::runtime_error("lamp test failed");
        m_log.add(QStringLiteral("reset %1 %2").arg(slot).arg(allOn ? 1 : 0));
    }
    qint16 prefixMode() const override { return mode; }
    void setPrefixMode(qint16 m) override
    {
        mode = m;
        m_log.add(QStringLiteral("tsugiwa %1").arg(m));
    }
    void setStopName(const QString& name) override
    {
        m_log.add(QStringLiteral("chimei %1 (tsugiwa %2)").arg(name).arg(mode));
        if (onStopName) onStopName();
    }

    std::map<int, QVariant> values;
    qint16 mode = 0;
    bool throwOnReset = false;
    std::function<void()> onStopName;

private:
    CallLog& m_log;
};

class FakeConsole : public IConsolePort {
public:
    explicit FakeConsole(CallLog& log)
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

struct TicketCall {
    QString plugin;
    QByteArray chimei, date, time;
    qint32 keito;
    qint16 seiri, pos, corp;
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

class FakeSound : public ISoundPlayer {
public:
    explicit FakeSound(CallLog& log)
        : m_log(log)
    {
    }
    void play(const QString& file, const QString& alias, qint16 sync, qint16 wait) override
    {
        m_log.add(QStringLiteral("play %1 %2 sync %3 wait %4").arg(file, alias).arg(sync).arg(wait));
    }
    void closeAll() override { m_log.add(QStringLiteral("close all")); }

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
        m_log.add(QStringLiteral("tape %1|%2").arg(folder, route));
    }

private:
    CallLog& m_log;
};

class FakeMessenger : public IMessenger {
public:
    explicit FakeMessenger(CallLog& log)
        : m_log(log)
    {
    }
    void showMessage(const QString& text) override
    {
        messages.append(text);
        m_log.add(QStringLiteral("message %1").arg(text));
    }
    QStringList messages;

private:
    CallLog& m_log;
};

class FakeWait : public IWait {
public:
    explicit FakeWait(CallLog& log)
        : m_log(log)
    {
    }
    void processEvents() override { m_log.add(QStringLiteral("events")); }
    void sleep(int ms) override { m_log.add(QStringLiteral("sleep %1").arg(ms)); }

private:
    CallLog& m_log;
};

class FakeClock : public IClock {
public:
    QDateTime now() const override { return at; }
    QDateTime at {QDate(2024, 3, 7), QTime(9, 5, 2)};
};
