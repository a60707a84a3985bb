#pragma once

#include "app/LabeledEdit.h"
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "support/FormFixture.h"

#include <QLineEdit>
#include <string>

namespace qorvel::testing {

// The main window with entries in its list, and what its failure box said.
class SideTabFixture : public FormFixture {
protected:
    // Appends the path as an entry and makes it the current row.
    void chooseEntry(const std::string& path) {
        AppendEntry(form->USGrid->grid(), form->FileCount, path, path);
        form->CurrentRow = form->FileCount;
    }
    static void setText(LabeledEdit* edit, const QString& text) { edit->edit()->setText(text); }
    static QString text(const LabeledEdit* edit) { return edit->edit()->text(); }
    // The failure box's text for a failure message; empty when no box was shown.
    QString failureText() const {
        return services.messages.empty() ? QString() : services.messages.back().text;
    }
    static QString shown(const std::string& message) {
        return QString::fromStdString(displayText(message));
    }
    RecordingBrowserView& beforeView() const { return *services.views.at(1); }
    RecordingBrowserView& afterView() const { return *services.views.at(2); }
};

} // namespace qorvel::testing
