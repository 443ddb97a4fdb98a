#pragma once
#include <QDialog>
#include <memory>

#include "data/doc.h"

namespace Ui {
class TDocEditorFrm;
}

// "文档属性": a document's title and note. OK without a title shows the
// problem and stores nothing; otherwise the document is inserted (new) or
// its title and note updated.
class TDocEditorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TDocEditorFrm(TDoc& doc, QWidget* parent = nullptr);
    ~TDocEditorFrm() override;

    void accept() override;
    // Edits and stores the document; true when it was stored.
    static bool Execute(QWidget* parent, TDoc& doc);

private:
    std::unique_ptr<Ui::TDocEditorFrm> ui;
    TDoc& m_doc;
};
