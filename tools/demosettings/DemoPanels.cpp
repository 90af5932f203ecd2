// fareboard-demo-panels OUTDIR: saves the backlit variants of the built-in panel picture as
// OUTDIR/on1.bmp and OUTDIR/on2.bmp, the demo's pictures for ON1 and ON2.
#include "board/BoardArtwork.h"
#include "board/BoardSetup.h"
#include "platform/CheckedWrite.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    // The artwork draws text; a font database needs a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: fareboard-demo-panels OUTDIR\n");
        return 2;
    }
    // The same face substitutes as the program, so the caption is drawn in the same face.
    registerPanelFonts();
    const QDir dir(args[0]);
    QDir().mkpath(dir.absolutePath());
    const struct {
        PanelLight light;
        const char* name;
    } pictures[] = {{PanelLight::On1, "on1.bmp"}, {PanelLight::On2, "on2.bmp"}};
    for (const auto& p : pictures) {
        const QString path = dir.filePath(QString::fromLatin1(p.name));
        // 24-bit: the pictures have no transparency, and every reader takes it.
        const QImage image = builtInBoardPicture(p.light).convertToFormat(QImage::Format_RGB888);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        const QString why = buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "BMP")
            ? checkedwrite::writeFile(path, bytes)
            : QStringLiteral("BMP にできません");
        if (!why.isEmpty()) {
            std::fprintf(
                stderr, "fareboard-demo-panels: cannot write %s: %s\n", qPrintable(path), qPrintable(why));
            return 1;
        }
        std::printf("fareboard-demo-panels: wrote %s\n", qPrintable(path));
    }
    return 0;
}
