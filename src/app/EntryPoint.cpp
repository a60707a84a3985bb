#include "app/EntryPoint.h"

#include "app/FailureBox.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qorvel {

void installJapaneseFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
}

namespace {

void installQtJapaneseTranslation() {
    // The program's own texts are Japanese; Qt's dialogs (file, folder, font) follow them.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator; // without the translations package Qt's dialogs stay in English
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

} // namespace

void prepareApplication() {
    // The application title. A display name is left unset: Qt would append it to the
    // window's caption.
    QApplication::setApplicationName(QStringLiteral("Qorvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qorvel.svg")));
    // The installed desktop entry's id, by which a Wayland desktop finds the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.qorvel.Qorvel"));
    installQtJapaneseTranslation();
    installJapaneseFontSubstitutes();
}

void showMainWindow(QWidget& window) {
    window.showMaximized();
}

int runQorvel(WindowServices& services, const std::string& applicationFolder,
              const std::function<void(TForm1&)>& runLoop) {
    try {
        prepareApplication();
        TForm1 form(services, applicationFolder);
        runLoop(form);
    } catch (const std::exception& failure) {
        showFailureBox(services, nullptr, failure);
    } catch (...) {
        showUnknownFailureBox(services, nullptr);
    }
    return 0;
}

} // namespace qorvel
