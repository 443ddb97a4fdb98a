/*
 * Default answers for editors without confidential boxes: withholding raises an error, nothing
 * counts as withheld.
 */
#include "operations/editor.h"

#include "core/errors.h"

void IEditor::Withhold(const QString& property, std::function<QString()>)
{
    throw AgencyError(QStringLiteral("编辑窗口没有保密属性 %1").arg(property));
}

bool IEditor::IsWithheld(const QString&) const
{
    return false;
}
