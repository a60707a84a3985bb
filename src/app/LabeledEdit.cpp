/*
 * Builds a caption stacked above a one-line edit with no outer margins and two pixels between
 * them; the caption shows its text as plain text and is the edit's buddy.
 */
#include "app/LabeledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qorvel {

LabeledEdit::LabeledEdit(const QString& label, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), edit_(new QLineEdit(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    label_->setTextFormat(Qt::PlainText);
    label_->setBuddy(edit_);
}

} // namespace qorvel
