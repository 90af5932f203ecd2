#pragma once
// The console's version box: a small modal box over its owner showing the text the console built,
// with one OK button.

#include <QByteArray>
#include <QtGlobal>

class QWidget;

// Shows textCp932 (CP932 bytes, lines ended by CR LF) until the operator confirms. Returns 1.
qint32 showVersionBox(QWidget* owner, const QByteArray& textCp932);
