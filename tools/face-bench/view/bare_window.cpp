// Start-up reference: the least a Qt Widgets program does to show a
// frameless window of the terminal's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(210, 464);
    window.move(300, 50);
    window.show();
    return QApplication::exec();
}
