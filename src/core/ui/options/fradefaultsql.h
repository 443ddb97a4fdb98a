#pragma once
#include <QString>
#include <QWidget>
#include <memory>

class TOptions;

namespace Ui {
class TfraDefaultSql;
}

// The default statements of the house and client lists (option lists 20
// and 22). The page has no node in the tree and is never shown, so OK
// writes back the statements it loaded.
class TfraDefaultSql : public QWidget {
    Q_OBJECT
public:
    static constexpr int HouseList = 20;
    static constexpr int ClientList = 22;

    // houseSql, clientSql: the statements the two lists run now, which
    // "默认当前语句" copies in.
    TfraDefaultSql(TOptions& options, const QString& houseSql, const QString& clientSql, QWidget* parent = nullptr);
    ~TfraDefaultSql() override;

    void Apply(TOptions& options) const;

private:
    std::unique_ptr<Ui::TfraDefaultSql> ui;
};
