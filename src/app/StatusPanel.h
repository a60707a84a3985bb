#pragma once

#include <QLabel>

namespace qorvel {

// One panel of the list tab's status bar: a fixed-width label that shows its text as written.
// A text wider than the panel is cut in the middle with "…"; the panel's tooltip and accessible
// name always hold the whole text.
class StatusPanel : public QLabel {
    Q_OBJECT

public:
    explicit StatusPanel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showElided();

    QString fullText_;
};

} // namespace qorvel
