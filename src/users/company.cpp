/*
 * Reads and writes the company record and tells whether its name counts as filled in. Company()
 * hands out one shared instance that holds defaults until Load is called. Changed fields reach the
 * table only through Save, which asks Exists about the current Id to choose between update and
 * insert.
 */
#include "users/company.h"

#include <QSqlQuery>

#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/recordset.h"
#include "core/utils.h"

void TCompany::Load()
{
    TRecordSet& s = ScratchSet();
    *this = TCompany();
    // The reset comes before the query, so an empty table leaves the defaults and not the values
    // of an earlier load.
    if (s.Query(QStringLiteral("select * from Company")) == 0)
        return;
    TDataSet* ds = s.DataSet();
    ds->First();
    // A column the table lacks reads as empty text; Id and Updated fall back to 0 and false in the
    // same way.
    auto text = [ds](const char* name) {
        TField* f = ds->FindField(QString::fromLatin1(name));
        return f ? f->AsString() : QString();
    };
    TField* id = ds->FindField(QStringLiteral("Id"));
    Id = id ? id->AsInteger() : 0;
    CompanyName = text("CompanyName");
    Manager = text("Manager");
    Tel = text("Tel");
    Fax = text("Fax");
    Address = text("Address");
    Zip = text("Zip");
    Profile = text("Profile");
    TField* upd = ds->FindField(QStringLiteral("Updated"));
    Updated = upd && upd->AsBoolean();
}

bool TCompany::Exists() const
{
    QSqlQuery q = Database().Select(QStringLiteral("select 1 from Company where Id=:Id"), {{"Id", Id}});
    int rows = 0;
    while (q.next())
        ++rows;
    // Exactly one row counts: no row and duplicates both give false.
    return rows == 1;
}

void TCompany::Save()
{
    // Both statements bind these same nine names, so a new column has to go into this list and
    // into each statement.
    const TDBParameters params = {{"CompanyName", CompanyName},
                                  {"Manager", Manager},
                                  {"Tel", Tel},
                                  {"Fax", Fax},
                                  {"Address", Address},
                                  {"Zip", Zip},
                                  {"Profile", Profile},
                                  {"Updated", Updated},
                                  {"Id", Id}};
    if (Exists())
        Database().Execute(QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,Tel=:Tel,"
                                          "Fax=:Fax,Address=:Address,Zip=:Zip,Profile=:Profile,Updated=:Updated "
                                          "where Id=:Id"),
                           params);
    else
        Database().Execute(QStringLiteral("insert into Company(Id, CompanyName, Manager, Tel, Fax, Address, Zip, "
                                          "Profile, Updated) values (:Id, :CompanyName, :Manager, :Tel, :Fax, "
                                          ":Address, :Zip, :Profile, :Updated)"),
                           params);
}

int TCompany::GbkByteLength(const QString& text)
{
    int bytes = 0;
    // ASCII counts one byte, the rest of the basic plane two, anything beyond it four: two Latin
    // letters and three Chinese characters make 2 + 6 = 8, which IsSet accepts.
    for (const char32_t c : text.toUcs4())
        bytes += c < 0x80 ? 1 : (c < 0x10000 ? 2 : 4);
    return bytes;
}

bool TCompany::IsSet() const
{
    return GbkByteLength(CompanyName) > 7;
}

TCompany& Company()
{
    static TCompany company;
    return company;
}
