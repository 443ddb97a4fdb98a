/*
 * Keeps one process-wide set of user interface callbacks and forwards requests for editors and
 * printing to it. Install has to come first, because a request whose callback is absent ends in an
 * AgencyError.
 */
#include "operations/uiseam.h"

#include "core/errors.h"
#include "operations/editor.h"

namespace {
// Created on first use, so it does not depend on the initialisation order of other globals.
TUiSeam& seam()
{
    static TUiSeam s;
    return s;
}
}  // namespace

void UiSeam::Install(TUiSeam s)
{
    // Replaces every callback at once: those left empty in the new set are gone. References from
    // Get show the new contents.
    seam() = std::move(s);
}

const TUiSeam& UiSeam::Get()
{
    return seam();
}

std::unique_ptr<IEditor> UiSeam::MakeEditor(EditorKind kind)
{
    // A missing factory and one that returns null end in the same error, so callers need no null
    // check.
    std::unique_ptr<IEditor> editor = seam().editor ? seam().editor(kind) : nullptr;
    if (!editor)
        throw AgencyError(QStringLiteral("编辑窗口 %1 未注册").arg(NameOf(kind)));
    return editor;
}

namespace {
// Calling an empty std::function would throw std::bad_function_call, which EditUntil's AgencyError
// handler does not report.
void requirePrinting(bool installed)
{
    if (!installed)
        throw AgencyError(QStringLiteral("打印模块未注册"));
}
}  // namespace

void UiSeam::PrintWithChoice(const TReportSources& dataSets, int groupId, const TReportVariables& variables)
{
    requirePrinting(static_cast<bool>(seam().printWithChoice));
    seam().printWithChoice(dataSets, groupId, variables);
}

void UiSeam::PrintById(const TReportSources& dataSets, int reportId, const TReportVariables& variables)
{
    requirePrinting(static_cast<bool>(seam().printById));
    seam().printById(dataSets, reportId, variables);
}

QString UiSeam::NameOf(EditorKind kind)
{
    switch (kind) {
    case EditorKind::House:
        return QStringLiteral("House");
    case EditorKind::Client:
        return QStringLiteral("Client");
    case EditorKind::Visit:
        return QStringLiteral("Visit");
    case EditorKind::Deal:
        return QStringLiteral("Deal");
    case EditorKind::ContactCard:
        return QStringLiteral("ContactCard");
    case EditorKind::Notes:
        return QStringLiteral("Notes");
    case EditorKind::Watch:
        return QStringLiteral("Watch");
    case EditorKind::HouseFinder:
        return QStringLiteral("HouseFinder");
    }
    return {};
}
