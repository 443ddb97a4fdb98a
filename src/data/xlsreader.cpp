/*
 * Reads an .xls workbook through FreeXL. The constructor has the bytes checked, opens the file by
 * name and collects the sheet names; ReadSheet then selects a sheet in the same handle, converts
 * it cell by cell and leaves the shaping to MakeTable. FreeXL's failure codes go through fail,
 * which throws an AgencyError with the text from Reason. The handle belongs to the object and is
 * closed by the destructor, or by the constructor itself when it fails.
 */
#include "data/xlsreader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <freexl.h>

#include "core/errors.h"
#include "data/biffcheck.h"

// Folds the many codes into a few messages; a code not listed is shown by its number. The checks
// made before FreeXL runs borrow some of these codes to get the same wording.
QString TXlsReader::Reason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或不能打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("不是 Excel 97-2003 工作簿(.xls)");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return QStringLiteral("文件已损坏或不完整");
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
    case FREEXL_ILLEGAL_CELL_ROW_COL:
    case FREEXL_ILLEGAL_RK_VALUE:
        return QStringLiteral("工作簿的内容已损坏");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("文件中没有工作簿");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("工作簿的文字编码无法识别");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("文件已严重损坏");
    default:
        return QStringLiteral("读取错误(代码 %1)").arg(code);
    }
}

namespace {
// FreeXL spells dates as text; one it could not spell stays text.
QVariant dateValue(int type, const QString& text)
{
    // The parsed value is kept only if it is a real date or time: "2024-02-30" parses to an
    // invalid QDate, so the cell keeps that text.
    QVariant v;
    if (type == FREEXL_CELL_DATE)
        v = QDate::fromString(text, Qt::ISODate);
    else if (type == FREEXL_CELL_DATETIME)
        v = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        v = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    const bool valid = type == FREEXL_CELL_DATE       ? v.toDate().isValid()
                       : type == FREEXL_CELL_DATETIME ? v.toDateTime().isValid()
                                                      : v.toTime().isValid();
    return valid ? v : QVariant(text);
}
}  // namespace

void TXlsReader::checkBeforeReading(const QByteArray& bytes) const
{
    using BiffCheck::Verdict;
    // Only the verdict Sound returns; the others choose a reason and end in the throw below.
    const BiffCheck::Result r = BiffCheck::Check(bytes);
    QString reason;
    switch (r.verdict) {
    case Verdict::Sound:
        return;
    case Verdict::NotXls:
        reason = Reason(FREEXL_INVALID_CFBF_HEADER);
        break;
    case Verdict::Damaged:
        reason = Reason(FREEXL_CFBF_READ_ERROR);
        break;
    case Verdict::Encrypted:
        reason = QStringLiteral("工作簿设有密码保护,请在 Excel 中取消密码后再导入");
        break;
    case Verdict::OldFormat:
        reason = QStringLiteral("这是 Excel 95 或更早版本的工作簿,请在 Excel 中另存为 Excel 97-2003 格式后再导入");
        break;
    case Verdict::TooLarge:
        reason = QStringLiteral("工作表太大(超过 %1 个单元格)").arg(BiffCheck::MaxCells);
        break;
    }
    throw AgencyError(QStringLiteral("无法读取 Excel 工作簿 %1: %2.").arg(m_path, reason));
}

void TXlsReader::fail(int code) const
{
    throw AgencyError(QStringLiteral("无法读取 Excel 工作簿 %1: %2.").arg(m_path, Reason(code)));
}

TXlsReader::TXlsReader(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(FREEXL_FILE_NOT_FOUND);
    // This has to come before freexl_open, so that FreeXL is not given a file the check refuses.
    checkBeforeReading(file.readAll());
    file.close();
    const QByteArray name = QFile::encodeName(path);
    const int rc = freexl_open(name.constData(), &m_handle);
    if (rc != FREEXL_OK) {
        // fail throws, so the handle must be closed and cleared first.
        freexl_close(m_handle);
        m_handle = nullptr;
        fail(rc);
    }
    // From here on the destructor does not run when the constructor throws.
    try {
        unsigned int count = 0;
        if (const int r = freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count); r != FREEXL_OK)
            fail(r);
        // FreeXL takes the sheet number as an unsigned short; number 65536 would wrap round to
        // sheet 0.
        for (unsigned int i = 0; i < count && i < 65536; ++i) {
            const char* sheet = nullptr;
            if (const int r = freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &sheet);
                r != FREEXL_OK)
                fail(r);
            // A sheet without a name is still added, because a position in m_sheets is also
            // FreeXL's sheet number.
            m_sheets << QString::fromUtf8(sheet ? sheet : "");
        }
    } catch (...) {
        freexl_close(m_handle);
        m_handle = nullptr;
        throw;
    }
}

TXlsReader::~TXlsReader()
{
    if (m_handle)
        freexl_close(m_handle);
}

TSheetTable TXlsReader::ReadSheet(int index)
{
    if (index < 0 || index >= m_sheets.size())
        return {};
    // The calls for dimensions and cells take no sheet number and work on the active sheet, so the
    // selection must come first.
    if (const int r = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)); r != FREEXL_OK)
        fail(r);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int r = freexl_worksheet_dimensions(m_handle, &rows, &columns); r != FREEXL_OK)
        fail(r);
    // Checked before the reserve below, which takes its size from this count.
    if (rows > static_cast<unsigned int>(MaxRows))
        fail(FREEXL_ILLEGAL_CELL_ROW_COL);
    QList<QVariantList> out;
    out.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (const int e = freexl_get_cell_value(m_handle, r, c, &v); e != FREEXL_OK)
                fail(e);
            QVariant cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                // Whole numbers become double too, so the import meets one numeric type; a 32-bit
                // value fits in a double exactly.
                cell = static_cast<double>(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = dateValue(v.type, QString::fromLatin1(v.value.text_value));
                break;
            // Empty cells and unknown types leave an empty QVariant, which still takes its place
            // in the row so that later cells keep their columns.
            default:
                break;
            }
            row << cell;
        }
        out << row;
    }
    return MakeTable(std::move(out));
}
