/*
 * Declares a dialog whose one value, Notes, lives in its memo box; the form class is only
 * forward-declared here, so the destructor is defined out of line.
 */
#pragma once
#include <QString>
#include <memory>

#include "workspace/editors/veditor.h"

namespace Ui {
class TNotesEditorFrm;
}

// Edits the note of a change-log row.
class TNotesEditorFrm : public TvEditorFrm {
    Q_OBJECT
    Q_PROPERTY(QString Notes READ Notes WRITE SetNotes)
public:
    explicit TNotesEditorFrm(QWidget* parent = nullptr);
    ~TNotesEditorFrm() override;

    QString Notes() const;
    void SetNotes(const QString& v);

private:
    std::unique_ptr<Ui::TNotesEditorFrm> ui;
};
