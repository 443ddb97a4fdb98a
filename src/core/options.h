#pragma once
#include <QString>
#include <QStringList>

#include "core/recordset.h"

// The choices of an option list: one per line (CR LF or LF), empty lines dropped.
QStringList OptionChoices(const QString& listText);

// The numbered option lists, loaded once in key order. Keys are dense from
// 0, so list n is row n.
class TOptions : public TRecordSet {
    Q_OBJECT
public:
    explicit TOptions(QObject* owner = nullptr);

    TField* KeyFld;
    TField* ListFld;

    // Empty for a list that does not exist.
    QString GetList(int index);
    QStringList Choices(int index) { return OptionChoices(GetList(index)); }
    // Local only; SaveAll writes every list.
    void SetList(int index, const QString& text);
    void SaveAll();

private:
    bool moveTo(int index);
};

// The option lists with their labels, opened on demand.
class TPickListSet : public TRecordSet {
    Q_OBJECT
public:
    explicit TPickListSet(QObject* owner = nullptr);

    TField* KeyFld;
    TField* LabelFld;
    TField* ListFld;

    void Open(bool force = false);
    int Count();
    // Adds empty lists until there are at least n.
    void SetCount(int n);
};
