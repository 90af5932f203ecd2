// Renders the sign with a given name and options to a PNG, for looking at it.
// Usage: stopname_shot out.png name [fontMode] [prefixMode] [prefixFontMode] [scale]
#include "stopname/StopNameSign.h"

#include <QApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: %s out.png name [font mode] [prefix mode] [prefix font mode] [scale]\n", argv[0]);
        return 2;
    }
    StopNameSign sign;
    sign.setFontMode(argc > 3 ? qint16(std::atoi(argv[3])) : 0);
    sign.setPrefixMode(argc > 4 ? qint16(std::atoi(argv[4])) : 1);
    sign.setPrefixFontMode(argc > 5 ? qint16(std::atoi(argv[5])) : 0);
    sign.setStopName(QString::fromUtf8(argv[2]));
    const int scale = argc > 6 ? std::atoi(argv[6]) : 1;
    QImage shot = sign.grab().toImage();
    if (scale > 1) shot = shot.scaled(shot.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
