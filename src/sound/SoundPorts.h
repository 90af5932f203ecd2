#pragma once
// What the rest of the program asks of the sound and announcement modules.

#include "audio/SoundChannel.h"

#include <QString>
#include <QtGlobal>

// Whether play returns at once or once the sound has been heard to its end.
enum class Playback { Asynchronous, Synchronous };

// The sound player with its four channels Operation, Stepping, Announcement and RecordedVoice
// (SoundChannels); the built-in voice plays on its own.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // file: full path. Synchronous plays to the end before returning.
    virtual void play(const QString& file, SoundChannel channel, Playback playback) = 0;
    virtual void closeAll() = 0;
    // Ends the sound of one channel at once; harmless when it is silent.
    virtual void stop(SoundChannel channel) = 0;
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
    // The frame's tool tip: why speech is off, or why an announcement cannot be said as
    // written; empty: none.
    virtual void setFrameToolTip(const QString& text) = 0;
};
