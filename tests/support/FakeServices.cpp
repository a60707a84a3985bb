/*
 * A test double for the window services. Each dialog method records what it was asked in a vector
 * and returns the next queued answer, or a cancel value when the queue is empty. Shell opens and
 * created browser views are only recorded. Tests queue answers before acting and read the records
 * afterwards.
 */
#include "support/FakeServices.h"

namespace qorvel::testing {
namespace {

// Answers are taken from the front, so they are used in the order queued. When none are left, the
// caller's cancel value is returned, for example an empty string for a save dialog.
template <typename T> T takeFront(std::deque<T>& answers, T cancel) {
    if (answers.empty()) {
        return cancel;
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

std::string FakeServices::chooseFolder(QWidget*, const QString& prompt) {
    folderPrompts.push_back(prompt);
    return takeFront(folderAnswers, std::string());
}

std::vector<std::string> FakeServices::chooseFilesToOpen(QWidget*, const FileDialogSetup& setup,
                                                         const std::string& lastName) {
    openSetups.push_back(setup);
    openLastNames.push_back(lastName);
    return takeFront(openAnswers, std::vector<std::string>());
}

std::string FakeServices::chooseFileToSave(QWidget*, const FileDialogSetup& setup,
                                           const std::string& lastName) {
    saveSetups.push_back(setup);
    saveLastNames.push_back(lastName);
    return takeFront(saveAnswers, std::string());
}

int FakeServices::showMessage(QWidget*, const MessageSetup& setup) {
    messages.push_back(setup);
    // An unanswered message box returns its escape button, the same result as dismissing it.
    return takeFront(messageAnswers, setup.escapeButton);
}

std::optional<QFont> FakeServices::chooseFont(QWidget*, const QFont& initial) {
    fontInitials.push_back(initial);
    return takeFront(fontAnswers, std::optional<QFont>());
}

void FakeServices::openWithShell(const std::string& url) {
    shellUrls.push_back(url);
}

std::unique_ptr<BrowserView> FakeServices::createBrowserView(QWidget* parent) {
    auto view = std::make_unique<RecordingBrowserView>(parent);
    // The caller owns the view; the list keeps only a raw pointer in creation order, which tests
    // read as views.at(1) and views.at(2).
    views.push_back(view.get());
    return view;
}

} // namespace qorvel::testing
