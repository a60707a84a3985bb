/*
 * Stores the shown bytes as a property of the line edit, beside their decoded text, so that
 * bytesOf can return them exactly until the text changes.
 */
#include "pages/EditBytes.h"

#include "app/LabeledEdit.h"
#include "app/SystemText.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

namespace qorvel {
namespace {

constexpr const char* shownBytesProperty = "qorvelShownBytes";

} // namespace

void showBytes(LabeledEdit& edit, const std::string& bytes) {
    edit.edit()->setText(fromSystemBytes(bytes));
    edit.edit()->setProperty(shownBytesProperty, QByteArray::fromStdString(bytes));
}

std::string bytesOf(const LabeledEdit& edit) {
    const QString text = edit.edit()->text();
    const QVariant shown = edit.edit()->property(shownBytesProperty);
    if (shown.isValid()) {
        const std::string bytes = shown.toByteArray().toStdString();
        // A text edited away from the decoding of the stored bytes is encoded afresh instead.
        if (fromSystemBytes(bytes) == text) {
            return bytes;
        }
    }
    return toSystemBytes(text);
}

} // namespace qorvel
