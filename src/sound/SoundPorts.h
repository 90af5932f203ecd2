#pragma once
// What the rest of the program asks of the sound and announcement modules.

#include <QString>

// The sound player with its four channels "S1" to "S4" (SoundChannels).
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // file: full path; alias: "S1".."S4"; sync non-zero (the callers pass -1) plays to the end
    // before returning, then sleeps wait ms.
    virtual void play(const QString& file, const QString& alias, qint16 sync, qint16 wait) = 0;
    virtual void closeAll() = 0;
    // Ends the sound of one channel ("S1".."S4") at once; harmless when it is silent.
    virtual void stop(const QString& alias) = 0;
};

// Loading a route's announcement file (Announcer.loadAnnouncements), as route setting calls it.
class IAnnouncementLoader {
public:
    virtual ~IAnnouncementLoader() = default;
    // folder ends in a separator or is empty; routeName is the route number without leading
    // zeros. Handles its own failures.
    virtual void loadAnnouncements(const QString& folder, const QString& routeName) = 0;
};

// The console's announcement frame grpQ_Tape and its four buttons, as Announcer drives them.
class IAnnouncementFrame {
public:
    virtual ~IAnnouncementFrame() = default;
    // "音合使用可" or "音合使用不可".
    virtual void setAnnouncementFrameCaption(const QString& caption) = 0;
    virtual void setAnnouncementFrameEnabled(bool enabled) = 0;
    // cmdTapeNext, cmdTapeBack, cmdTapeStop and cmdTapeSet together.
    virtual void setAnnouncementButtonsEnabled(bool enabled) = 0;
    // The frame's tool tip: why the announcements cannot be said as written.
    virtual void setFrameToolTip(const QString& text) = 0;
};
