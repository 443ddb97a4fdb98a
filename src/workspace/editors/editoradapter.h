#pragma once
#include <QPointer>
#include <memory>

#include "operations/editor.h"
#include "operations/uiseam.h"

class QDialog;
class TOptions;

// Any editor dialog seen through IEditor: the Qt properties the form
// declares (those of QDialog and above excluded), read and written through
// the meta-object. Money passes as double; a date or date-time as a
// QDateTime (invalid: none); a QVariant property is an optional date, Null
// or a date. A property declared without WRITE is read-only.
class TEditorAdapter : public IEditor {
public:
    // Takes the form; the parent may have taken it with it already.
    explicit TEditorAdapter(QDialog* form);
    ~TEditorAdapter() override;

    QDialog* Form() const { return m_form; }

    void SetCaption(const QString& caption) override;
    bool Execute() override;
    QVariant Get(const QString& property) const override;
    void Set(const QString& property, const QVariant& value) override;
    void Withhold(const QString& property, std::function<QString()> reveal) override;
    bool IsWithheld(const QString& property) const override;

private:
    int indexOf(const QString& property) const;
    QPointer<QDialog> m_form;
};

// The workspace's editor of each kind. options: the program's shared option
// lists the editors fill their boxes from; without them each reads its own.
std::unique_ptr<TEditorAdapter> MakeWorkspaceEditor(EditorKind kind, TOptions* options = nullptr);
