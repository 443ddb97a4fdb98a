/*
 * Writes a grid's visible cells to a workbook or an HTML file and opens the result. WriteXlsx
 * fills a part file next to the target through libxlsxwriter and renames it at the end; two guard
 * objects close the workbook and delete the part file on any early exit. Progress is a callback
 * asked now and then: when it returns false, SilentAbort unwinds through those same guards.
 * TExportProgressDialog supplies such a callback, backed by a dialog with a cancel button.
 */
#include "workspace/grids/gridexport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QUrl>
#include <xlsxwriter.h>

#include "core/dataset.h"
#include "core/errors.h"
#include "data/dataexport.h"
#include "operations/uiseam.h"

namespace {
// The longest text a workbook cell holds.
constexpr int kMaxCellChars = 32767;

void check(lxw_error err)
{
    if (err != LXW_NO_ERROR)
        throw AgencyError(QStringLiteral("导出到Excel文档失败: %1").arg(QString::fromUtf8(lxw_strerror(err))));
}
}  // namespace

QString TGridExportSource::CellText(int row, int column) const
{
    return Fields[column]->DisplayTextAt(row);
}

void TGridExport::WriteXlsx(const QString& path, const TGridExportSource& source, const TExportProgress& progress)
{
    // Written under a name of its own beside the target: a failed or
    // cancelled export never leaves a half workbook under the target name.
    const QFileInfo target(path);
    QString part;
    {
        // For list.xlsx this gives a name like .list.xlsx.Ab12Cd in the same folder, so the final
        // rename stays on one volume. The inner block closes the file before the library opens it
        // by name; without setAutoRemove(false) it would be deleted there.
        QTemporaryFile f(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        f.setAutoRemove(false);
        if (!f.open())
            throw AgencyError(QStringLiteral("导出到Excel文档失败: %1").arg(f.errorString()));
        part = f.fileName();
    }
    // Declared before the workbook's guard and so destroyed after it: the workbook is closed
    // first, which may still write to the file, and then the file is removed.
    struct PartGuard {
        QString path;
        ~PartGuard()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } partGuard{part};
    // Rows go to the sheet's file as they are written, strings inline: the
    // memory used does not grow with the list.
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The option only points into tmpdir, which therefore has to be a named variable that is still
    // alive when the workbook is created.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(part).constData(), &options);
    if (!wb)
        throw AgencyError(QStringLiteral("导出到Excel文档失败: %1").arg(path));
    // Frees the workbook when writing stops half-way.
    struct Guard {
        // A reference to the pointer, not a copy: setting wb to null below disarms the guard.
        lxw_workbook*& wb;
        ~Guard()
        {
            if (wb)
                workbook_close(wb);
        }
    } guard{wb};
    // Every cell is text: typed values must not turn into numbers or dates.
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format_index(text, 49);  // the built-in text format "@"
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    if (!ws)
        throw AgencyError(QStringLiteral("导出到Excel文档失败: %1").arg(path));
    check(worksheet_set_column(ws, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text));
    auto put = [&](int row, int col, const QString& value) {
        // The library refuses a longer string with an error, which would end the whole export, so
        // the text is cut instead.
        const QByteArray utf8 = (value.size() > kMaxCellChars ? value.left(kMaxCellChars) : value).toUtf8();
        check(worksheet_write_string(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8.constData(),
                                     text));
    };
    const int cols = static_cast<int>(source.Captions.size());
    const int rows = source.DataSet ? source.DataSet->RecordCount() : 0;
    auto tell = [&](int done) {
        // An empty callback means no reports and no way to cancel.
        if (progress && !progress(done, rows))
            throw SilentAbort();
    };
    for (int c = 0; c < cols; ++c)
        put(0, c, source.Captions[c]);
    // Constant-memory mode needs the rows in ascending order, since an earlier row is already
    // written out. Captions take row 0, so record r lands in row r + 1.
    for (int r = 0; r < rows; ++r) {
        if (r % TDataExport::ProgressStep == 0)
            tell(r);
        for (int c = 0; c < cols; ++c)
            put(r + 1, c, source.CellText(r, c));
    }
    lxw_workbook* done = wb;
    // workbook_close frees the workbook even when it reports an error, so the guard must be
    // disarmed before the call or it would close it a second time.
    wb = nullptr;
    check(workbook_close(done));
    // The last chance to cancel: the target has not been touched yet.
    tell(rows);
    // QFile::rename does not overwrite, so an existing target has to go first.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        throw AgencyError(QStringLiteral("导出到Excel文档失败: %1").arg(path));
    // The part file no longer exists under this name; an empty path tells the guard to do nothing.
    partGuard.path.clear();
}

void TGridExport::WriteHtml(const QString& path, const TGridExportSource& source, const TExportProgress& progress)
{
    TDataExport::Write(path, TDataExport::Html, source.DataSet, source.Fields, source.Captions, progress);
}

QString TGridExport::NewWorkbookPath()
{
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/agency-XXXXXX.xlsx"));
    // The empty file stays on disk and keeps the name taken, so a caller that fails later has to
    // delete it.
    f.setAutoRemove(false);
    if (!f.open())
        throw AgencyError(QStringLiteral("无法创建临时文件: %1").arg(f.errorString()));
    const QString path = f.fileName();
    f.close();
    return path;
}

QString TGridExport::NoSpreadsheetAppText(const QString& path)
{
    return NoSpreadsheetApp + QStringLiteral("\r\n工作簿已保存为: ") + QDir::toNativeSeparators(path);
}

bool TGridExport::OpenFile(const QString& path)
{
    // A function set in the UI seam takes the place of the desktop.
    if (UiSeam::Get().openFile)
        return UiSeam::Get().openFile(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool TGridExport::HasExportDialog()
{
    return static_cast<bool>(UiSeam::Get().exportDialog);
}

void TGridExport::RunExportDialog(TDataSet* dataSet, QWidget* parent)
{
    if (UiSeam::Get().exportDialog)
        UiSeam::Get().exportDialog(dataSet, parent);
}

TExportProgressDialog::TExportProgressDialog(QWidget* parent, const QString& label)
    : m_dlg(std::make_unique<QProgressDialog>(label, CancelText, 0, 100, parent))
{
    m_dlg->setObjectName(QStringLiteral("ExportProgress"));
    m_dlg->setWindowTitle(QStringLiteral("导出"));
    m_dlg->setWindowModality(Qt::ApplicationModal);
    m_dlg->setMinimumDuration(400);
    // Reaching the maximum must neither hide nor rewind the dialog; it stays until this object is
    // destroyed.
    m_dlg->setAutoClose(false);
    m_dlg->setAutoReset(false);
    m_dlg->setValue(0);
}

TExportProgressDialog::~TExportProgressDialog() = default;

TExportProgress TExportProgressDialog::Progress()
{
    // The callback holds a bare pointer to the dialog, so it must not be called once this object
    // is gone. Values are held within 0 to total: 250 of 200 shows as 200, and a total of 0 shows
    // 0 and leaves the range alone.
    return [dlg = m_dlg.get()](int done, int total) {
        if (total > 0 && dlg->maximum() != total)
            dlg->setMaximum(total);
        dlg->setValue(std::min(done, std::max(total, 0)));
        // Delivers the click on the cancel button and repaints; without it wasCanceled could not
        // change during a long export.
        QCoreApplication::processEvents();
        return !dlg->wasCanceled();
    };
}
