/*
 * Runs one report job: variables and data sets are registered first, LoadById then fetches a
 * template from the report table, and Preview or Design opens a modal window on it. The template,
 * its title and its tag are shared by all later steps: OpenFile replaces only the template, while
 * Save stores it under the tag. The static methods change table rows and leave a loaded template
 * alone. Windows borrow the job and its data, so the job must outlive them.
 */
#include "reports/rep.h"

#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include "core/database.h"
#include "core/errors.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "reports/designerfrm.h"
#include "reports/engine/reportformat.h"
#include "reports/previewfrm.h"
#include "reports/reportfiles.h"

// The user data set "u": one row of the variables; a field it does not have
// prints its own name.
class TRep::UserData : public IReportData {
public:
    // Keeps a reference rather than a copy, so variables added later appear as fields too.
    explicit UserData(const TRep& rep) : m_rep(rep) {}
    int FieldCount() const override { return int(m_rep.m_names.size()); }
    QString FieldName(int field) const override { return m_rep.m_names.value(field); }
    int RowCount() const override { return 1; }
    QVariant Value(int row, int field) const override
    {
        return row == 0 ? QVariant(m_rep.m_values.value(field)) : QVariant();
    }
    bool AnswersUnknownField(const QString& name, QVariant* value) const override
    {
        *value = name;
        return true;
    }

private:
    const TRep& m_rep;
};

namespace {
// Windows that stay on top would hide the designer's dialogs: they are made
// normal while it is open and put back however it ends.
class TopMostWindows {
public:
    TopMostWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) {
                m_windows << w;
                // Changing a window flag makes Qt hide the widget, so show() has to follow here
                // and in the destructor.
                w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
                w->show();
            }
        }
    }
    ~TopMostWindows()
    {
        for (const QPointer<QWidget>& w : std::as_const(m_windows)) {
            // The guarded pointer turns null if the window was destroyed while the designer was
            // open.
            if (!w)
                continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
        }
    }
    TopMostWindows(const TopMostWindows&) = delete;
    TopMostWindows& operator=(const TopMostWindows&) = delete;

private:
    QList<QPointer<QWidget>> m_windows;
};
}  // namespace

// The user data only stores the reference here; it reads the name and value lists when it is asked
// for a field.
TRep::TRep() : m_user(std::make_unique<UserData>(*this)) {}

// Defined here because UserData is an incomplete type in the header and unique_ptr needs the whole
// type to delete it.
TRep::~TRep() = default;

void TRep::AddVariable(const QString& name, const QString& value)
{
    if (name.isEmpty())
        return;
    // Both lists grow together, so index i in one belongs to index i in the other. A repeated name
    // adds another entry instead of replacing the first.
    m_values << (value.isEmpty() ? QStringLiteral(" ") : value);
    m_names << name;
}

void TRep::AddDataSet(const QString& name, const TReportSource& source)
{
    if (!source.dataSet)
        return;
    m_links.push_back({name, std::make_unique<TDataSetReportData>(source.dataSet, source.mask)});
}

void TRep::AddDataSets(const TReportSources& sources)
{
    // The number is the position in the list, even when AddDataSet skips an entry without a data
    // set: for A, null, C the names are d0 and d2.
    for (qsizetype i = 0; i < sources.size(); ++i)
        AddDataSet(QStringLiteral("d%1").arg(i), sources[i]);
}

bool TRep::Lookup(const QString& name, QVariant* value) const
{
    const qsizetype i = m_names.indexOf(name);
    if (i < 0)
        return false;
    *value = m_values[i];
    return true;
}

std::vector<TReportLayout::Source> TRep::Sources() const
{
    // The pointers stay owned by the job. Adding a data set later may move the links, but not the
    // objects they point to; a list taken earlier just lacks the new one.
    std::vector<TReportLayout::Source> out;
    for (const Link& l : m_links)
        out.push_back({l.name, l.data.get()});
    out.push_back({QStringLiteral("u"), m_user.get()});
    return out;
}

QList<QPair<QString, QStringList>> TRep::FieldChoices() const
{
    QList<QPair<QString, QStringList>> out;
    for (const TReportLayout::Source& s : Sources()) {
        QStringList fields;
        for (int i = 0; i < s.data->FieldCount(); ++i)
            fields << s.data->FieldName(i);
        out.append({s.name, fields});
    }
    return out;
}

void TRep::LoadById(int id)
{
    // Cleared before the query, so a missing row cannot leave the previous template or title under
    // the new tag.
    m_report.Clear();
    m_title.clear();
    QByteArray bytes;
    QSqlQuery q = Database().Select(QStringLiteral("select * from report where Id=:Id"), {{QStringLiteral("Id"), id}});
    if (q.next()) {
        const QSqlRecord rec = q.record();
        // Columns are found by name because "select *" promises no fixed order.
        bytes = q.value(rec.indexOf(QStringLiteral("Fr3File"))).toByteArray();
        m_title = q.value(rec.indexOf(QStringLiteral("Title"))).toString();
    }
    q.finish();
    QString error;
    // An empty blob, as in a row fresh from NewReport, is a valid empty report and brings no
    // message.
    if (!bytes.isEmpty() && !ReportFormat::Read(bytes, &m_report, &error))
        ShowInfo(error);
    m_tag = id;
}

void TRep::Preview(int id)
{
    LoadById(id);
    // The lookup captures this and the sources point into the job. Both hold because the preview
    // is a local that is gone before this method returns.
    TPreviewFrm preview(
        m_report, Sources(), [this](const QString& n, QVariant* v) { return Lookup(n, v); }, m_title,
        QApplication::activeWindow());
    ExecModal(&preview);
}

void TRep::Design(int id)
{
    LoadById(id);
    // Created before the designer, so it handles only windows that already exist, and destroyed
    // after it, so they return to the top once the designer is gone.
    TopMostWindows normal;
    TDesignerFrm designer(*this, QApplication::activeWindow());
    ExecModal(&designer);
}

int TRep::NewReport(const QString& title, int groupId)
{
    const QVariant last = Database().SelectValue(QStringLiteral("select top 1 Id from report order by Id desc"));
    // One above the highest Id: 7 gives 8, and no row gives 1. Deleting the highest row therefore
    // frees its number for the next report.
    const int id = last.isValid() && !last.isNull() ? last.toInt() + 1 : 1;
    Database().Execute(
        QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
        {{QStringLiteral("Id"), id}, {QStringLiteral("GroupId"), groupId}, {QStringLiteral("Title"), title}});
    return id;
}

void TRep::DeleteReport(int id)
{
    Database().Execute(QStringLiteral("delete from report where Id=:Id"), {{QStringLiteral("Id"), id}});
}

void TRep::RenameReport(int id, const QString& title)
{
    Database().Execute(QStringLiteral("update report set Title=:Title where Id=:Id"),
                       {{QStringLiteral("Title"), title}, {QStringLiteral("Id"), id}});
}

bool TRep::OpenFile(QWidget* parent)
{
    const QString file = FileDialogs::ask({FileKind::Open, QStringLiteral("打开报表模板"), {}, FileFilter, FileSuffix});
    if (file.isEmpty())
        return false;
    try {
        // Read into a local first, so a file that cannot be opened or parsed leaves the current
        // template in place. Title and tag stay too, so a later Save still goes to the row loaded
        // before.
        TReportTemplate loaded;
        QString error;
        if (!ReportFormat::Read(ReportFiles::Read(file), &loaded, &error)) {
            ShowInfo(error);
            return false;
        }
        m_report = std::move(loaded);
        return true;
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return false;
    }
}

bool TRep::SaveAs(QWidget* parent)
{
    // The title supplies the suggested file name, so "Contract" becomes "Contract.arpt"; without a
    // title none is suggested. The table row and the tag are not touched.
    const QString file = FileDialogs::ask({FileKind::Save,
                                           QStringLiteral("报表模板另存为"),
                                           {},
                                           FileFilter,
                                           FileSuffix,
                                           m_title.isEmpty() ? QString() : m_title + QStringLiteral(".arpt")});
    if (file.isEmpty())
        return false;
    try {
        ReportFiles::Write(file, ReportFormat::Write(m_report));
        return true;
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return false;
    }
}

bool TRep::Save()
{
    const TDBParameters key{{QStringLiteral("Id"), m_tag}};
    const TxDBParameters blob{{QStringLiteral("Fr3File"), ReportFormat::Write(m_report)}};
    try {
        // Decides between update and insert. The insert serves a tag for which LoadById found no
        // row, and it sets only the template and the Id, not the title or group.
        const bool exists = Database().SelectValue(QStringLiteral("select 1 from report where Id=:Id"), key).isValid();
        // One statement either way: a failure leaves the stored template as it was.
        const int rows = exists ? Database().ExecSQL(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"),
                                                     key, blob)
                                : Database().ExecSQL(
                                      QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)"), key, blob);
        // Thrown into the handler just below, so this case is reported like a database error. It
        // occurs, for example, when the row is deleted between the check and the update, which
        // then changes 0 rows.
        if (rows != 1)
            throw AgencyError(QStringLiteral("报表模板没有保存: 编号为 %1 的报表已不存在.").arg(m_tag));
        return true;
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return false;
    }
}
