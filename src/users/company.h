#pragma once
#include <QString>

// The agency's company record: at most one row of table Company.
class TCompany {
public:
    int Id = 0;
    QString CompanyName;
    QString Manager;
    QString Tel;
    QString Fax;
    QString Address;
    QString Zip;
    QString Profile;
    bool Updated = false;

    void Load();
    bool Exists() const;
    void Save();
    // The name is set when it is longer than 7 bytes in the Chinese
    // multi-byte code page (4 Chinese characters are 8 bytes).
    bool IsSet() const;
    static int GbkByteLength(const QString& text);
};

TCompany& Company();
