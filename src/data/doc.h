#pragma once
#include <QByteArray>
#include <QString>

// One document stored in the database (a contract template, a form), so
// that every workstation opens the same file. Short-lived: loaded by Id for
// one command.
class TDoc {
public:
    int Id = -1;  // -1: not stored yet
    QString Title;
    QString Source;  // full path of the file it was taken from
    QString Note;
    QByteArray Data;

    // False when the row does not exist. Without the contents only the
    // title, source and note are read (a document may be large).
    bool Load(int id, bool withContents = true);
    // Reads the whole file when the path differs from Source; a file that
    // cannot be read is an AgencyError and changes nothing.
    void SetSource(const QString& path);
    // The database assigns the Id.
    void Insert();
    // Title and Note only: the contents stay as stored.
    void Update();
    void Delete();
    // Writes the contents to the path, replacing a file of that name only
    // once the whole copy is written; an AgencyError when that fails.
    void SaveAs(const QString& path) const;
    // Writes the contents under FileName() into the folder; returns the path.
    QString WriteInto(const QString& folder) const;

    // The file name part of Source, safe to use inside a folder.
    QString FileName() const { return SafeFileName(Source); }
    // The part after the last '/' or '\', without drive colons, control
    // characters or "..": a stored name can never reach outside the folder
    // it is written into.
    static QString SafeFileName(const QString& source);
};
