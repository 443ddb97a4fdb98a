/*
 * Lets the user tick several options and carries the choice as one comma text. PickMulti runs the
 * whole course: it fills the list, ticks the current values, shows the dialog and joins the ticked
 * items. CommaTextSplit and CommaTextJoin convert between lists and text, quoting where an item
 * would otherwise be cut apart. The form also keeps its items in two columns as the list changes
 * size.
 */
#include "workspace/pickers/multipickerfrm.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/messages.h"
#include "core/options.h"
#include "core/ui/modaldialog.h"
#include "ui_multipickerfrm.h"

namespace {
// Control characters count as blanks along with the space, so a tab or line break also separates
// items.
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}
}  // namespace

// Quotes an item that holds a blank, a quote or a comma, and doubles the quotes inside it. The
// items "a b" and c give "a b",c with the quotes kept in the text.
QString CommaTextJoin(const QStringList& items)
{
    QStringList out;
    out.reserve(items.size());
    for (const QString& s : items) {
        bool quote = false;
        for (QChar c : s)
            if (isBlank(c) || c == QLatin1Char('"') || c == QLatin1Char(',')) {
                quote = true;
                break;
            }
        if (quote) {
            QString q = s;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << s;
        }
    }
    // A single empty item would join to empty text, the same as no items at all; the quoted pair
    // keeps them apart, and CommaTextSplit reads it back as one empty item.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    return out.join(QLatin1Char(','));
}

// Reads items separated by commas or blanks: a b,c gives a, b and c. Two commas in a row enclose
// an empty item, so a,,b gives three items. Blank text gives an empty list.
QStringList CommaTextSplit(const QString& text)
{
    QStringList out;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(text.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote stands for one quote inside the item; a single one ends it.
                    // A missing closing quote lets the item run to the end of the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
            // Anything glued to the closing quote belongs to the next item.
        } else {
            while (i < n && text.at(i) != QLatin1Char(',') && !isBlank(text.at(i)))
                item += text.at(i++);
        }
        out << item;
        skipBlanks();
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the very end is followed by one more, empty item: "a," gives a and an
            // empty one.
            if (i == n)
                out << QString();
            skipBlanks();
        }
    }
    return out;
}

TMultiPickerFrm::TMultiPickerFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TMultiPickerFrm>())
{
    ui->setupUi(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CheckListBox1, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // The viewport's own resize is watched, since its width sets the columns.
    ui->CheckListBox1->viewport()->installEventFilter(this);
}

TMultiPickerFrm::~TMultiPickerFrm() = default;

void TMultiPickerFrm::SetItems(const QStringList& items)
{
    ui->CheckListBox1->clear();
    for (const QString& s : items) {
        auto* item = new QListWidgetItem(s, ui->CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layoutColumns();
}

// Ticks exact matches and unticks the rest, so SetItems must come first. A value that is not in
// the list gets no tick and is missing from CommaText.
void TMultiPickerFrm::SetCommaText(const QString& commaText)
{
    const QStringList current = CommaTextSplit(commaText);
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        QListWidgetItem* item = ui->CheckListBox1->item(i);
        item->setCheckState(current.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

QString TMultiPickerFrm::CommaText() const
{
    QStringList ticked;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked << ui->CheckListBox1->item(i)->text();
    return CommaTextJoin(ticked);
}

// The limit applies to the joined text, with commas and added quotes: the items "a b" and c count
// as 7 characters. A limit of 0 or less means none.
void TMultiPickerFrm::accept()
{
    if (m_maxLength > 0 && CommaText().size() > m_maxLength) {
        ShowInfo(kTooLong.arg(m_maxLength));
        return;
    }
    QDialog::accept();
}

bool TMultiPickerFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->CheckListBox1->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    // The event is passed on, so the list still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TMultiPickerFrm::layoutColumns()
{
    // Two items per row: a grid cell is just under half the visible width
    // (the scroll bar stays on, so the width does not swing with it).
    QListWidget* list = ui->CheckListBox1;
    // A viewport 408 wide gives cells of 200; below 128 the floor of 60 holds.
    const int w = qMax(60, (list->viewport()->width() - 8) / 2);
    const int h = list->fontMetrics().height() + 8;
    list->setGridSize(QSize(w, h));
}

// Returns true only after OK, and writes result only then, so a cancelled pick leaves the caller's
// text as it was; result may be null. OK with nothing ticked gives true and empty text.
bool PickMulti(const QString& optionText, const QString& currentCommaText, QString* result, QWidget* parent,
               int maxLength)
{
    TMultiPickerFrm picker(parent);
    picker.SetMaxLength(maxLength);
    picker.SetItems(OptionChoices(optionText));
    picker.SetCommaText(currentCommaText);
    if (ExecModal(&picker) != QDialog::Accepted)
        return false;
    if (result)
        *result = picker.CommaText();
    return true;
}
