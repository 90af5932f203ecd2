// fareboard: a simulator of a Japanese route bus's fare display board and its driver's console.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("fareboard — 運賃表示器シミュレーター (under construction)"));
    label.setMargin(24);
    label.show();
    return app.exec();
}
