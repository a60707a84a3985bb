/*
 * Starts the program: builds the Qt application, lets termination signals quit it, picks the
 * application folder from the executable's own path, then hands the Qt services and that folder to
 * runQorvel, whose callback shows the window and runs the event loop.
 */
#include "app/ApplicationFolderChoice.h"
#include "app/EntryPoint.h"
#include "app/QtWindowServices.h"
#include "app/TerminationSignals.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QFile>

int main(int argc, char** argv) {
    // Qt reads this attribute only when it is set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    qorvel::quitOnTerminationSignals();
    qorvel::QtWindowServices services;
    const std::string executable =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const std::string folder =
        qorvel::chooseApplicationFolder(qorvel::hostApplicationFolderFacts(executable));
    return qorvel::runQorvel(services, folder, [&application](qorvel::TForm1& form) {
        qorvel::showMainWindow(form);
        application.exec();
    });
}
