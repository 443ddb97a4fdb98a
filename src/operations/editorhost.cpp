/*
 * Builds editors by class name from a table of makers and runs their dialogs modally; a class must
 * be registered before Make is called for it.
 */
#include "operations/editorhost.h"

#include <QDialog>
#include <QHash>

#include "core/errors.h"
#include "core/modalhook.h"

namespace {
QHash<QString, EditorHost::Maker>& makers()
{
    // Created on first use, so registering during static initialisation finds it ready.
    static QHash<QString, EditorHost::Maker> m;
    return m;
}
}  // namespace

void IEditor::Withhold(const QString& property, std::function<QString()>)
{
    throw AgencyError(QStringLiteral("编辑窗口没有保密属性 %1").arg(property));
}

bool IEditor::IsWithheld(const QString&) const
{
    return false;
}

void EditorHost::Register(const QString& editorClass, Maker maker)
{
    // A second registration under the same name replaces the first.
    makers().insert(editorClass, std::move(maker));
}

bool EditorHost::IsRegistered(const QString& editorClass)
{
    return makers().contains(editorClass);
}

std::unique_ptr<IEditor> EditorHost::Make(const QString& editorClass, QWidget* parent)
{
    // An unknown name yields an empty maker, which the test below catches.
    const auto maker = makers().value(editorClass);
    if (!maker)
        throw AgencyError(QStringLiteral("编辑窗口 %1 未注册").arg(editorClass));
    return maker(parent);
}

bool EditorHost::Execute(IEditor& editor)
{
    return ExecModal(editor.Dialog()) == QDialog::Accepted;
}
