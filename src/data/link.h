#pragma once
#include <QString>

// One entry of the tool menu: a web page, or a program or document on the
// workstation. Short-lived: loaded by Id for one command.
class TLink {
public:
    // lpFile of a web link; lpParameters then holds the address. Kept as the
    // stored marker so rows written by older workstations keep their meaning.
    static inline const QString WebMarker = QStringLiteral("IEXPLORE.EXE");

    int Id = -1;  // -1: not stored yet
    int GroupId = 0;
    QString Title;
    QString lpFile;
    QString lpParameters;
    QString Note;

    bool IsWebLink() const;
    // False when the row does not exist (the other fields are then untouched).
    bool Load(int id);
    // The database assigns the Id.
    void Insert();
    void Update();
    void Delete();
};
