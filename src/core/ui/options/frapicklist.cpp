/*
 * Edits a working copy of the option lists through one memo. The constructor loads every text into
 * m_texts, changing the row stores the memo and shows the next text, and Apply writes all texts
 * back. m_shown says which text the memo belongs to.
 */
#include "core/ui/options/frapicklist.h"

#include <QEvent>

#include "core/options.h"
#include "ui_frapicklist.h"
#include "workspace/editors/veditor.h"

// One index serves the list box row, m_texts and this table: row 2 shows "地块" and is read from and
// written to option list 32.
const TfraPickList::Item TfraPickList::Items[26] = {
    {"城市", 48},     {"区域", 0},      {"地块", 32},     {"物业类型", 1},  {"土地性质", 40}, {"产权类型", 5},
    {"用途", 9},      {"朝向", 3},      {"装修级别", 4},  {"外墙", 26},     {"内墙", 34},     {"地板", 27},
    {"门窗", 35},     {"设施", 36},     {"家私", 37},     {"家电", 7},      {"划片学校", 28}, {"附近医院", 38},
    {"商场超市", 39}, {"公交线路", 10}, {"房源来源", 33}, {"金额单位", 30}, {"房源状态", 41}, {"客户状态", 43},
    {"客户行业", 46}, {"公告类型", 47},
};

TfraPickList::TfraPickList(TOptions& options, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfraPickList>())
{
    ui->setupUi(this);
    for (const Item& it : Items) {
        ui->ListBox1->addItem(QString::fromUtf8(it.Caption));
        m_texts << options.GetList(it.List);
    }
    ui->Memo1->installEventFilter(this);
    ui->ListBox1->setCurrentRow(0);
    // The row handler is not connected yet, so the first text is shown by hand.
    showItem(0);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The memo belongs to the list shown so far, whether or not it lost the focus first.
        StoreMemo();
        showItem(row);
    });
    connect(ui->btnSave1, &QPushButton::clicked, this, &TfraPickList::StoreMemo);
    connect(ui->btnCancel1, &QPushButton::clicked, this, [this] { showItem(m_shown); });
}

TfraPickList::~TfraPickList() = default;

void TfraPickList::showItem(int item)
{
    m_shown = item;
    ui->Memo1->setPlainText(m_texts.value(item));
}

void TfraPickList::StoreMemo()
{
    // The row is -1 when nothing is selected; the memo then belongs to no list.
    if (m_shown < 0 || m_shown >= m_texts.size())
        return;
    m_texts[m_shown] = TvEditorFrm::MemoText(ui->Memo1).trimmed();
}

bool TfraPickList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Memo1 && event->type() == QEvent::FocusOut)
        StoreMemo();
    return QWidget::eventFilter(watched, event);
}

void TfraPickList::Apply(TOptions& options)
{
    // The memo may still have the focus, with edits not yet in m_texts.
    StoreMemo();
    for (int i = 0; i < m_texts.size(); ++i)
        options.SetList(Items[i].List, m_texts[i]);
}
