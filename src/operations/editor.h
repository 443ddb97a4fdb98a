#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// An editor dialog as the managers see it: its Qt properties by name. The
// workspace adapts every editor generically (editors/editoradapter.h), so
// the managers open their dialogs without depending on the widgets above
// them. Get may raise AgencyError (a box that does not hold a number, say);
// Get and Set raise it for a property the editor does not have.
class IEditor {
public:
    virtual ~IEditor() = default;
    virtual void SetCaption(const QString& caption) = 0;
    // Shows the editor modally through the modal hook; true for OK.
    virtual bool Execute() = 0;
    // Strings as QString, integers as int, reals and money as double,
    // date-times as QDateTime (invalid: none), booleans as bool.
    virtual QVariant Get(const QString& property) const = 0;
    virtual void Set(const QString& property, const QVariant& value) = 0;

    // A stored confidential value the dialog is not given: its box shows the
    // mask only. reveal, when given, supplies the value the first time the
    // box is entered; without it the box starts empty there and what is
    // typed replaces the stored value. Editors without confidential boxes
    // raise AgencyError.
    virtual void Withhold(const QString& property, std::function<QString()> reveal);
    // Still withheld on OK: nothing was revealed or typed, the stored value stands.
    virtual bool IsWithheld(const QString& property) const;
};
